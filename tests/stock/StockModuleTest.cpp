/*
 * Checks how the stock data module behaves as a whole while companies are opened, switched and
 * closed: which tables open and in what order, key generators, master links, labels, access rights
 * and rounding of typed quantities. The tests reach the tables through dmS() inside a company that
 * the fixture opens, and some close and reopen it because the behaviour is tied to opening. A
 * small log class hooks into the tables' events to record the order. User rights and the default
 * locale outlive a single step, so the tests set them back.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"

#include "app/FirmaSwitch.h"
#include "data/DataModLsys.h"
#include "data/rights/CommonRights.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

namespace {

using StockModule_ = StockProgram;

// The module's table components by name, for rows of expectations.
TFTable *stockTable(TdmS &dm, const QString &name)
{
    // Goes through the module's own list, so a table missing from Tables() is reported as unknown
    // even if it exists as a member.
    for (TFTable *table : dm.Tables())
        if (dm.ComponentName(*table) == name)
            return table;
    // A misspelt name stops the test with that name in the text, and callers can use the result
    // without checking for null.
    throw Exception(QStringLiteral("no table ") + name);
}

// The order matters: the first test compares it as a whole with the order in which the tables
// really open.
const QStringList kOpened{
    QStringLiteral("taSklPar"),      QStringLiteral("taSklady"),       QStringLiteral("taSkupiny"),
    QStringLiteral("taTypyPoh"),     QStringLiteral("taKodyKN"),       QStringLiteral("taCenik"),
    QStringLiteral("taCenikR"),      QStringLiteral("taCenikP"),       QStringLiteral("taCenikV"),
    QStringLiteral("taVyrCis"),      QStringLiteral("taPohyby"),       QStringLiteral("taIntra"),
    QStringLiteral("taPrijateFaktH"), QStringLiteral("taPrijateFaktP"), QStringLiteral("taVydaneFaktH"),
    QStringLiteral("taVydaneFaktP"), QStringLiteral("taVFAllP"),       QStringLiteral("taSklOperH"),
    QStringLiteral("taSklOperP"),    QStringLiteral("taObjH"),         QStringLiteral("taObjP")};

// Notes the order in which the module's tables open and close.
class OpenCloseLog
{
public:
    // Puts its own handlers on all the module's tables for the lifetime of the object. The module
    // must outlive the log, because the destructor writes to the same tables.
    explicit OpenCloseLog(TdmS &dm)
    {
        for (TFTable *table : dm.Tables()) {
            const QString name = dm.ComponentName(*table);
            // The original handlers are kept before they are replaced, for the destructor to put
            // back.
            m_saved.push_back({table, table->AfterOpen, table->BeforeClose});
            // previous is copied into the lambda before the assignment takes effect, so it holds
            // the original handler and not the new one. It still runs, and runs first, so the
            // module behaves as it would without the log.
            table->AfterOpen = [this, name, previous = table->AfterOpen](TDataSet &ds) {
                if (previous)
                    previous(ds);
                Opened << name;
            };
            // The event comes before the closing, so Closed shows the order in which closing
            // begins.
            table->BeforeClose = [this, name, previous = table->BeforeClose](TDataSet &ds) {
                if (previous)
                    previous(ds);
                Closed << name;
            };
        }
    }
    // The handlers capture this, so they must not stay on the tables once the log is gone.
    ~OpenCloseLog()
    {
        for (const auto &[table, afterOpen, beforeClose] : m_saved) {
            table->AfterOpen = afterOpen;
            table->BeforeClose = beforeClose;
        }
    }
    QStringList Opened, Closed;

private:
    std::vector<std::tuple<TFTable *, TDataSet::TDataSetNotifyEvent, TDataSet::TDataSetNotifyEvent>> m_saved;
};

} // namespace

TEST_F(StockModule_, OpensItsTablesInOrderWithTheCompanyAndClosesThemWithIt)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        for (const QString &name : kOpened)
            EXPECT_TRUE(stockTable(dm, name)->Active()) << name.toStdString();
        // the views of all items and the e-shop tables are opened by their users
        for (const char *name : {"taSOAllP", "taPFAllP", "taObAllP", "taEOddeleni", "taEVyrobci", "taCustomers",
                                 "taOrders", "taStore"})
            EXPECT_FALSE(stockTable(dm, QString::fromLatin1(name))->Active()) << name;
        // Kept to show later that the folder changes with the company and comes back with it.
        const QString firstFolder = dm.SharedPath();

        const int second = newCompany(QStringLiteral("Mlýn"), "P");
        // a sort order a window chose does not survive the switch
        dm.taCenik->SetIndexName(QStringLiteral("ixNazev"));
        // Three tables get an index here, a price list, a document header and document items, so
        // the reset is not checked on one kind of table alone.
        dm.taSklOperH->SetIndexName(QStringLiteral("ixDatum"));
        dm.taPrijateFaktP->SetIndexName(QStringLiteral("ixText"));
        {
            // The log is created after the second company is made and ends with the block, so it
            // records the switch and not the closing and opening further down.
            OpenCloseLog log(dm);
            openCompany(second);
            // Items close before their headers, for example taObjP before taObjH. Three of the 21
            // opened tables, taCenikV, taVyrCis and taVFAllP, are not among these 18, so the place
            // where they close is left open.
            EXPECT_EQ(log.Closed.mid(0, 18),
                      (QStringList{QStringLiteral("taObjP"), QStringLiteral("taObjH"), QStringLiteral("taSklOperP"),
                                   QStringLiteral("taSklOperH"), QStringLiteral("taVydaneFaktP"),
                                   QStringLiteral("taVydaneFaktH"), QStringLiteral("taPrijateFaktP"),
                                   QStringLiteral("taPrijateFaktH"), QStringLiteral("taPohyby"),
                                   QStringLiteral("taCenikR"), QStringLiteral("taCenikP"), QStringLiteral("taCenik"),
                                   QStringLiteral("taTypyPoh"), QStringLiteral("taSkupiny"), QStringLiteral("taSklPar"),
                                   QStringLiteral("taSklady"), QStringLiteral("taKodyKN"), QStringLiteral("taIntra")}));
            EXPECT_EQ(log.Opened, kOpened);
        }
        EXPECT_NE(dm.SharedPath(), firstFolder);
        for (TFTable *table : {dm.taCenik, dm.taSklOperH, dm.taPrijateFaktP})
            EXPECT_TRUE(table->IndexName().isEmpty()) << dm.ComponentName(*table).toStdString();

        // Closing without opening another company must leave none of these tables active.
        CloseFirma();
        for (const QString &name : kOpened)
            EXPECT_FALSE(stockTable(dm, name)->Active()) << name.toStdString();
        openCompany(firmaId);
        EXPECT_EQ(dm.SharedPath(), firstFolder);
        EXPECT_TRUE(dm.taSklOperH->Active());
    });
}

// Keys of items, movements and reservations come from generators; after a restore a generator can lag
// behind its table, and opening the company raises it so that the next key is free.
TEST_F(StockModule_, OpeningTheCompanyRaisesKeyGeneratorsThatLagBehindTheirTables)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        const struct
        {
            const char *Name;
            const char *Sql;
            const char *Table;
            // The key expected after reopening is one above the inserted one, such as 42 after 41.
            int Next;
        } rows[] = {
            {"stock operation item", "INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic) VALUES ('P', '1', 41)",
             "SKLOPERP.DB", 42},
            {"movement", "INSERT INTO SPOHYBY (Klic) VALUES (7)", "SPOHYBY.DB", 8},
            {"reservation", "INSERT INTO SREZERV (Klic) VALUES (12)", "SREZERV.DB", 13},
            {"issued invoice item", "INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic) VALUES ('F', '1', 30)",
             "SVFP.DB", 31},
            {"e-shop producer", "INSERT INTO SVYROBCI (Klic) VALUES (5)", "SVYROBCI.DB", 6},
        };
        // The keys are written directly by SQL, without asking the generators, which is what
        // leaves the generators behind.
        for (const auto &row : rows)
            dm.dbS()->ExecSQL(QString::fromLatin1(row.Sql));
        // The generators are raised during opening, so the company has to be closed and opened
        // again before they are asked.
        CloseFirma();
        openCompany(firmaId);
        TdmLsys *lsys = dm.Company().Lsys();
        ASSERT_TRUE(lsys);
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            EXPECT_EQ(lsys->KeyGenNext(QString::fromLatin1(row.Table)), row.Next);
        }
    });
}

TEST_F(StockModule_, TheMovementsOfACardShowOnlyWhenThePriceListLinksThemOnTheItem)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev) VALUES (?, ?, ?)"),
                          {QStringLiteral("HL"), QStringLiteral("ROH"), QStringLiteral("Rohlík")});
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu) VALUES (1, ?, ?)"),
                          {QStringLiteral("HL"), QStringLiteral("ROH")});
        // The card was inserted by SQL while taCenik was open, so the table is read again and set
        // on it. The link below follows the current card, which is why its code is asserted first.
        dm.taCenik->Refresh();
        dm.taCenik->First();
        ASSERT_EQ(dm.taCenik->FieldByName(QStringLiteral("PolozkaSkladu"))->AsString(), QStringLiteral("ROH"));
        EXPECT_TRUE(dm.taCenikP->IsEmpty()) << "the price-list window is closed";
        // Names the fields that tie movements to the current card. From then on, the one movement
        // of HL and ROH is visible; before this the table was open but showed nothing.
        dm.taCenikP->SetMasterFields(QStringLiteral("Sklad;PolozkaSkladu"));
        EXPECT_EQ(dm.taCenikP->RecordCount(), 1);
    });
}

TEST_F(StockModule_, FourDocumentTablesKeepTheirOwnLabels)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        EXPECT_EQ(dm.taVydaneFaktH->DisplayLabel, QStringLiteral("Vydané faktury"));
        EXPECT_EQ(dm.taPrijateFaktH->DisplayLabel, QStringLiteral("Přijaté faktury"));
        EXPECT_EQ(dm.taObjH->DisplayLabel, QStringLiteral("Objednávky"));
        EXPECT_EQ(dm.taSklOperH->DisplayLabel, QStringLiteral("Skladové operace"));
    });
}

// A change of a stock list or document asks the user's right whether a window, a command or an import
// starts it; none of these tables is shown in a window here.
TEST_F(StockModule_, EveryChangeOfAStockTableAsksTheUsersRight)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // Sets the right for the common rights and for this company, at all four levels. Changing
        // only one of them could leave the user a right from the other.
        const auto readOnly = [&](int entity, bool yes) {
            for (int firma : {CommonRights, firmaId})
                for (int level : {rlFull, rlEditAll, rlEditOwn, rlAppend})
                    CurrentUser().SetRightState(firma, entity, yes ? rsNotGranted : rsGranted, level);
        };
        const struct
        {
            const char *Name;
            TFTable *Table;
            // Several tables share one entity: the lists of warehouses, groups, movement types and
            // serial numbers all ask for 4000, and an operation's header and items ask for 4020.
            int Entity;
            const char *EntityName;
        } rows[] = {
            {"warehouse", dm.taSklady, 4000, "Sklady"},
            {"item group", dm.taSkupiny, 4000, "Sklady"},
            {"movement type", dm.taTypyPoh, 4000, "Sklady"},
            {"serial number", dm.taVyrCis, 4000, "Sklady"},
            {"serial number of the card", dm.taCenikV, 4000, "Sklady"},
            {"price-list card", dm.taCenik, 4010, "Ceník"},
            {"stock operation", dm.taSklOperH, 4020, "Skladové operace"},
            {"stock operation item", dm.taSklOperP, 4020, "Skladové operace"},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            readOnly(row.Entity, true);
            // The refusal shows a message and then aborts with EAbort. The table must not be left
            // in insert state, which the next line checks.
            EXPECT_THROW(row.Table->Append(), EAbort);
            EXPECT_NE(row.Table->State(), dsInsert);
            EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nemáte přístupové oprávnění")));
            EXPECT_TRUE(messages->Last().Text.endsWith(QStringLiteral(" pro ") + QString::fromUtf8(row.EntityName) +
                                                       QLatin1Char('.')));
            // The same call with the right granted has to succeed, which shows that the right was
            // the cause of the refusal.
            readOnly(row.Entity, false);
            row.Table->Append();
            EXPECT_EQ(row.Table->State(), dsInsert);
            // Drops the empty record so that nothing is stored and the table is free for the next
            // case.
            row.Table->Cancel();
        }
        // a stock document written for an issued invoice follows the invoices' right
        readOnly(4020, true);
        {
            // While this object lives, stock documents ask for the right to entity 2040, so the
            // append passes although 4020 is withdrawn.
            TStockDocumentsFor invoice(dm, 2040);
            dm.taSklOperH->Append();
            EXPECT_EQ(dm.taSklOperH->State(), dsInsert);
            dm.taSklOperH->Cancel();
        }
        // Once the block has ended, the documents ask for their own right again and the append is
        // refused.
        EXPECT_THROW(dm.taSklOperH->Append(), EAbort);
        readOnly(4020, false);
    });
}

// A quantity typed into a received-invoice item keeps three decimal places, rounded half away from zero.
TEST_F(StockModule_, QuantitiesOfReceivedInvoiceItemsKeepThreeDecimals)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // A default-constructed QLocale takes the current default, so this keeps the setting for
        // the end of the test.
        const QLocale before;
        // The typed texts use a decimal comma, as Czech does. The default locale holds for the
        // whole process, not just for this test.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        const struct
        {
            const char *Name;
            const char *Field;
            const char *Text;
            // An invalid QVariant stands for a field that must end up null, as opposed to zero.
            QVariant Stored;
        } rows[] = {
            {"quantity rounded up", "Mnozstvi", "1,23456", 1.235},
            {"half away from zero", "Mnozstvi", "-0,0005", -0.001},
            {"units per unit", "ZaklJednVJedn", " 12,5 ", 12.5},
            {"blank clears", "Mnozstvi", "  ", QVariant()},
        };
        TFTable &items = *dm.taPrijateFaktP;
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            items.Append();
            TField &field = *items.FieldByName(QString::fromLatin1(row.Field));
            // Gives the field a value first. Without it a blank text could seem to clear a field
            // that was null from the start.
            field.SetAsFloat(7);
            field.SetText(QString::fromUtf8(row.Text));
            if (row.Stored.isNull())
                EXPECT_TRUE(field.IsNull());
            else
                EXPECT_DOUBLE_EQ(field.AsFloat(), row.Stored.toDouble());
            // The record is never posted; the rounding is judged on the field as soon as the text
            // is set.
            items.Cancel();
        }
        QLocale::setDefault(before);
    });
}
