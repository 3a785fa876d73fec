/*
 * Tests the monthly posting of stock movements to the ledger, once through direct calls to the
 * check and the run and once through the wizard form. Each test opens a company, lets spaPrepare
 * write the same small set of warehouses, accounts, stock operations and movements, changes a
 * column or two where it needs a special case, runs the posting for March 2026 and reads the
 * tables back with SQL. The expected sums, counts and keys all follow from the movements added in
 * spaPrepare, so a change there has to be carried into every test below.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSSkladyAPruv.h"
#include "stock/posting/StockPostingA.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"

#include "data/DataModG.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <QCheckBox>
#include <QLocale>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTextEdit>

namespace {

using StockPostingA = StockProgram;

// The result is a reference taken from the cast, so this may be called only where the company
// module C exists as a TdmC; the tests call it inside inCompany.
TdmC &spaAccounting()
{
    return *dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
}

// Warehouse HL is posted, KM is not; the accounts 132100 (stock), 504100 (cost of goods), 131100 (goods
// on the way); the internal documents' series SA; a receipt PR1 with two items and an issue VY1 with one,
// their movements in March, and a cancelled movement and one of April.
void spaPrepare(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    // All warehouses go, not just HL and KM, so that HL is the only one whose movements can be
    // posted.
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
    db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev, Uctovat) VALUES ('HL', 'Hlavní', ?), "
                              "('KM', 'Komise', ?)"),
               {true, false});
    // The rows are deleted before they are inserted, so that accounts already in the chart can
    // neither collide with these nor bring other settings.
    db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet IN ('132100', '504100', '131100')"));
    db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, Nazev, TypUctu, PocetAU) VALUES "
                              "('132100', 'Zboží na skladě', 'A', 0), ('504100', 'Prodané zboží', 'N', 0), "
                              "('131100', 'Pořízení zboží', 'A', 0)"));
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'SA'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo, Mena) VALUES "
                              "('SA', 'Účtování skladu', 'ID', 'ID', '0001', 'CZK')"));
    db.ExecSQL(QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyUskutUP) "
                              "VALUES ('PR', '1', 'PR1', 'SO', 'N', '2026-03-05'), "
                              "('VY', '1', 'VY1', 'SO', 'R', '2026-03-20')"));
    // The third column, Klic, is the link from a movement to its item: a movement's KlicPol of 1
    // or 2 leads to PR1, and 3 leads to VY1.
    db.ExecSQL(QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, Mnozstvi) VALUES "
                              "('PR', '1', 1, 'HL', 'A', 10), ('PR', '1', 2, 'HL', 'B', 5), ('VY', '1', 3, 'HL', 'A', 4)"));
    // The constants keep a movement free of faults and its sum simple: one base unit per unit
    // makes the amount plain quantity times price, and a stock state of 10 stays above zero.
    const QString movement =
        QStringLiteral("INSERT INTO SPOHYBY (Klic, DoklRada, DoklCislo, KlicPol, Doklad, Agenda, Datum, Sklad, "
                       "PolozkaSkladu, Nazev, Stornovano, Mnozstvi, ZaklJednVJedn, SkladovaCena, UcetMD, UcetDal, "
                       "Zauctovano, AktStavSkl, PorusCasPosl) VALUES (?, ?, ?, ?, ?, 'SO', ?, ?, ?, 'Zboží', ?, ?, 1, "
                       "?, ?, ?, ?, 10, ?)");
    const auto add = [&](int klic, const char *rada, int klicPol, const char *datum, const char *sklad,
                         const char *polozka, bool storno, double mnozstvi, double cena, const char *md,
                         const char *dal) {
        const QString r = QString::fromLatin1(rada);
        // The order must be that of the fifteen question marks above. The last two values are
        // Zauctovano and PorusCasPosl: not yet posted, and time order intact.
        QVariantList values;
        values << klic << r << QStringLiteral("1") << klicPol << QString(r + QStringLiteral("1"))
               << QDate::fromString(QString::fromLatin1(datum), Qt::ISODate) << QString::fromLatin1(sklad)
               << QString::fromLatin1(polozka) << storno << mnozstvi << cena << QString::fromLatin1(md)
               << QString::fromLatin1(dal) << false << false;
        db.ExecSQL(movement, values);
    };
    // This and the next movement share both accounts and so fall into one group: 10 * 20 + 5 * 8 =
    // 240.
    add(101, "PR", 1, "2026-03-05", "HL", "A", false, 10, 20, "132100", "131100");
    add(102, "PR", 2, "2026-03-05", "HL", "B", false, 5, 8, "132100", "131100");
    // The only movement of its group that can be posted in March, worth 4 * 20 = 80. The three
    // after it each fail one condition, so a sum other than 80 or 240 shows which condition was
    // lost.
    add(103, "VY", 3, "2026-03-20", "HL", "A", false, 4, 20, "504100", "132100");
    add(104, "VY", 3, "2026-03-21", "HL", "A", true, 1, 20, "504100", "132100");   // cancelled
    add(105, "VY", 3, "2026-04-02", "HL", "A", false, 1, 20, "504100", "132100");  // after the period
    add(106, "PR", 1, "2026-03-06", "KM", "A", false, 3, 20, "132100", "131100");  // a warehouse not posted
    // The series SA was written by SQL, past this dataset, so the dataset has to read its rows
    // again before the posting looks the series up.
    dm.dmL().taDoklRady->Refresh();
}

TStockPostingAOptions spaMarch()
{
    TStockPostingAOptions options;
    options.From = QDate(2026, 3, 1);
    options.To = QDate(2026, 3, 31);
    options.Rada = QStringLiteral("SA");
    return options;
}

// Reads a single value as text. A NULL comes back as an empty string, and a date is compared in
// its ISO form.
QString spaText(TdmS &dm, const QString &sql)
{
    return dm.dbS()->SelectValue(sql).toString();
}

} // namespace

// The period's movements of posted warehouses are summed by their accounts; each sum is one posted internal
// document that names its movements and their stock-operation items, whose headers then say so.
TEST_F(StockPostingA, EachSumOfAMonthIsOneDocumentNamingItsMovements)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        spaPrepare(dm);
        const TStockPostingAResult result = RunStockPostingA(dm, spaAccounting(), spaMarch());
        // A failed ASSERT leaves only the lambda, which is enough to skip the checks that depend
        // on two groups.
        ASSERT_EQ(result.Groups.size(), 2u);
        EXPECT_EQ(result.Documents, 2);
        TDatabase &db = *dm.dbS();
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CINTDOKL WHERE DoklRada = 'SA'")).toInt(), 2);
        // Movements 101 and 102 together: 200 + 40.
        EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT Celkem FROM CDENIK WHERE DoklRada = 'SA' AND UcetMD = '132100'")).toDouble(),
                         240);
        EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT Celkem FROM CDENIK WHERE DoklRada = 'SA' AND UcetMD = '504100'")).toDouble(),
                         80);
        // The document's number is read back rather than assumed, then looked for in the second
        // movement of the group and in that movement's item, which shows that the marks reach past
        // the group's first row.
        const QString receipt = spaText(dm, QStringLiteral("SELECT Doklad FROM CDENIK WHERE DoklRada = 'SA' AND UcetMD = '132100'"));
        EXPECT_EQ(spaText(dm, QStringLiteral("SELECT DokladUct FROM SPOHYBY WHERE Klic = 102")), receipt);
        EXPECT_EQ(spaText(dm, QStringLiteral("SELECT DokladUctA FROM SKLOPERP WHERE Klic = 2")), receipt);
        EXPECT_EQ(spaText(dm, QStringLiteral("SELECT Uctovano FROM SKLOPERH WHERE DokladS = 'PR1'")), QStringLiteral("A"));
        // Cancelled, dated after the period, and in the warehouse that is not posted, in this
        // order.
        for (int klic : {104, 105, 106})
            EXPECT_FALSE(db.SelectValue(QStringLiteral("SELECT Zauctovano FROM SPOHYBY WHERE Klic = ?"), {klic}).toBool())
                << klic;
        // The run also stores the end of the posted period in the stock parameters.
        EXPECT_EQ(spaText(dm, QStringLiteral("SELECT ZauctSklADo FROM SPARAMSKL")), QStringLiteral("2026-03-31"));
    });
}

// A second run of the same month finds every movement posted and posts nothing again.
TEST_F(StockPostingA, ASecondRunPostsNothing)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        spaPrepare(dm);
        RunStockPostingA(dm, spaAccounting(), spaMarch());
        const TStockPostingAResult again = RunStockPostingA(dm, spaAccounting(), spaMarch());
        EXPECT_EQ(again.Documents, 0);
        // No group at all means that the posted movements were left out before summing, not that
        // they were summed again and then dropped.
        EXPECT_TRUE(again.Groups.empty());
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CINTDOKL WHERE DoklRada = 'SA'")).toInt(), 2);
    });
}

// A group that sums to zero marks its movements posted, dated with the end of the period, without a document.
TEST_F(StockPostingA, AZeroSumMarksItsMovementsWithoutADocument)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        spaPrepare(dm);
        // Movement 103 is alone in its group, so a price of zero makes the whole sum 4 * 0 = 0.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SPOHYBY SET SkladovaCena = 0 WHERE Klic = 103"));
        const TStockPostingAResult result = RunStockPostingA(dm, spaAccounting(), spaMarch());
        // The one document is that of the receipts, whose 240 is untouched.
        EXPECT_EQ(result.Documents, 1);
        EXPECT_TRUE(dm.dbS()->SelectValue(QStringLiteral("SELECT Zauctovano FROM SPOHYBY WHERE Klic = 103")).toBool());
        // An empty QString equals a null one, so this holds whether the column is NULL or an empty
        // text.
        EXPECT_EQ(spaText(dm, QStringLiteral("SELECT DokladUct FROM SPOHYBY WHERE Klic = 103")), QString());
        EXPECT_EQ(spaText(dm, QStringLiteral("SELECT DatumUctA FROM SPOHYBY WHERE Klic = 103")), QStringLiteral("2026-03-31"));
    });
}

// A group whose document is refused stops the run with the reason; the groups before it stay posted and its
// movements stay unposted: the document and its marks are one unit of work.
TEST_F(StockPostingA, ARefusedDocumentLeavesItsMovementsUnposted)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        spaPrepare(dm);
        // The account 999999 is not in the chart, so the document of this group cannot be posted.
        // The receipts' group has to come first in the run for the counts below to hold.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SPOHYBY SET UcetMD = '999999' WHERE Klic = 103"));
        try {
            RunStockPostingA(dm, spaAccounting(), spaMarch());
            // ADD_FAILURE records the failure and goes on, so the checks below still report what
            // the run left in the tables.
            ADD_FAILURE() << "the run went through";
        } catch (const Exception &e) {
            // Only the start is compared, because the reason for the refusal follows it.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nastala chyba při generování interních dokladů:")))
                << e.Message().toStdString();
        }
        TDatabase &db = *dm.dbS();
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CINTDOKL WHERE DoklRada = 'SA'")).toInt(), 1);
        EXPECT_TRUE(db.SelectValue(QStringLiteral("SELECT Zauctovano FROM SPOHYBY WHERE Klic = 101")).toBool());
        EXPECT_FALSE(db.SelectValue(QStringLiteral("SELECT Zauctovano FROM SPOHYBY WHERE Klic = 103")).toBool());
        // Item 3 belongs to movement 103; its mark must be undone or never written, just as the
        // movement's is.
        EXPECT_FALSE(db.SelectValue(QStringLiteral("SELECT Uctovano FROM SKLOPERP WHERE Klic = 3")).toBool());
    });
}

// The check names each fault of a movement as named rows.
TEST_F(StockPostingA, TheCheckNamesTheFaultsOfAMovement)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        spaPrepare(dm);
        // Account 131 differs from the fixture's accounts in its PocetAU of 1, which the last row
        // of the table needs: an account that exists but cannot be posted to.
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet = '131'"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, Nazev, TypUctu, PocetAU) VALUES ('131', 'Pořízení', 'A', 1)"));
        // The change is the SET part of an UPDATE on movement 101; an empty one leaves the
        // movement as it was reset.
        const struct
        {
            const char *name;
            const char *change;
            QStringList messages;
        } rows[] = {
            {"a movement without fault", "", {}},
            {"a broken time order", "PorusCasPosl = 1", {"Porušena časová posloupnost pohybů. Opravte pořadí dokladů"}},
            {"stock below zero", "AktStavSkl = -1", {"Prodej do mínusu. Opravte pořadí dokladů"}},
            {"no debit account", "UcetMD = NULL", {"Nevyplněný účet Má dáti"}},
            {"a credit account outside the chart", "UcetDal = '999999'",
             {"Nevyplněný účet Dal", "Na zadaný účet 999999 nelze účtovat. Zkontrolujte nastavení AU."}},
            {"a credit account with analytic accounts", "UcetDal = '131'",
             {"Na zadaný účet 131 nelze účtovat. Zkontrolujte nastavení AU."}},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            // All four columns that the rows change are put back first, so a fault from one row
            // cannot show up in the next.
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE SPOHYBY SET PorusCasPosl = 0, AktStavSkl = 10, UcetMD = '132100', "
                                             "UcetDal = '131100' WHERE Klic = 101"));
            if (*row.change)
                dm.dbS()->ExecSQL(QStringLiteral("UPDATE SPOHYBY SET %1 WHERE Klic = 101").arg(QLatin1String(row.change)));
            const TStockPostingACheck check = CheckStockPostingA(dm, QDate(2026, 3, 1), QDate(2026, 3, 31));
            // Movements 101, 102 and 103 are checked; 104, 105 and 106 are left out, as they are
            // by the run.
            EXPECT_EQ(check.Records, 3);
            QStringList found;
            for (const TStockPostingAError &error : check.Errors)
                found << error.Hlaseni;
            // The lists must match in order as well. An account missing from the chart gives two
            // messages, while 131, which is there, gives only the second of them.
            EXPECT_EQ(found, row.messages);
        }
    });
}

// The wizard walks a month through the check, the settings and the run; run again for the same month it
// creates no second document, and a series that is not one of internal documents is refused.
TEST_F(StockPostingA, TheWizardPostsAMonthOnce)
{
    // dates are typed as a Czech user types them
    const QLocale saved;
    // The default locale is shared by the whole process, so it is set before the form is opened
    // and put back at the end for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    inCompany("P", [&] {
        TdmS &dm = dmS();
        spaPrepare(dm);
        EXPECT_FALSE(OpenSSkladyAPruv());
        // The form is fetched by its name, and the pointer serves all three runs until Free. If
        // the ASSERT fails, only the lambda is left, and the locale is still restored.
        auto *wizard = qobject_cast<TfmSSkladyAPruv *>(FindSForm(QStringLiteral("TfmSSkladyAPruv")));
        ASSERT_TRUE(wizard);
        // Goes through the wizard once from the start and returns the text of its result. It
        // checks with EXPECT only, since ASSERT needs a function that returns nothing.
        const auto run = [&](const QString &rada) {
            wizard->StartPruv();
            wizard->ChooseMonth(3);
            // The year is that of the day one month ago: in January 2027 the choice of March gives
            // 2026-03-01, in April 2027 it gives 2027-03-01.
            EXPECT_EQ(wizard->DateOd(), QDate(QDate::currentDate().addMonths(-1).year(), 3, 1));
            // The chosen dates depend on the day the test runs, so they are overwritten with the
            // month that holds the fixture's movements.
            wizard->feDatumOd->SetAsDate(QDate(2026, 3, 1));
            wizard->feDatumDo->SetAsDate(QDate(2026, 3, 31));
            EXPECT_TRUE(wizard->NextPage());
            EXPECT_TRUE(wizard->NextPage()) << "the check";
            // LastCheck is read only after the step that performs the check.
            EXPECT_TRUE(wizard->LastCheck().Errors.empty());
            EXPECT_TRUE(wizard->NextPage());
            // The settings are filled in between the third step and the fourth, which starts the
            // run with them.
            wizard->ckPoDokladech->setChecked(false);
            wizard->edRadaObdobi->setText(rada);
            EXPECT_TRUE(wizard->NextPage()) << "the run";
            return wizard->reinfo->toPlainText();
        };
        const QString first = run(QStringLiteral("SA"));
        EXPECT_TRUE(first.contains(QStringLiteral("Zaúčtování metodou A bylo provedeno"))) << first.toStdString();
        const QString second = run(QStringLiteral("SA"));
        EXPECT_TRUE(second.contains(QStringLiteral("Počet vytvořených interních dokladů: 0"))) << second.toStdString();
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CINTDOKL WHERE DoklRada = 'SA'")).toInt(), 2);
        // FX is a series that exists but has the agenda VF and type F, where SA has ID for both,
        // so the refusal comes from its kind and not from a missing row.
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FX'"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                                         "('FX', 'Faktury', 'VF', 'F', '1')"));
        dm.dmL().taDoklRady->Refresh();
        // The last step still succeeds for a refused series; the refusal is seen in the result
        // text and in the message shown.
        const QString refused = run(QStringLiteral("FX"));
        EXPECT_TRUE(refused.contains(QStringLiteral("Chyba vstupních podmínek zaúčtování metodou A")));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Chyby v nastavení zaúčtování"));
        wizard->Free();
    });
    QLocale::setDefault(saved);
}
