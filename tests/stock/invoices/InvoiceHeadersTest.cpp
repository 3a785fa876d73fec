/*
 * Follows invoice headers of both sides through their life in the tables: the defaults of a new
 * one, the taking of a number from a series, the save with its refusals, and the delete. Most
 * tests build an invoice FA1 with two items through the tables, prepare a special state through
 * SQL, refresh, and then act on the header as a window would. Results are read back by SQL,
 * because the fields keep typed values after a refused save. Answers to questions are queued
 * before the step that asks, and a header has to be posted before its items are added.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/InvoiceSaveGuards.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"
#include "stock/invoices/reactions/InvoiceReactions.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ScriptedMessages.h"

#include <QLocale>
#include <QScopeGuard>

#include <memory>

namespace {

using InvoiceHeaders = StockProgram;

// The expectations that differ between received and issued invoices. Several fixtures share these
// rows, and some of them use only the flag.
struct SideRow
{
    const char *name;
    bool received;
    const char *agenda;
    const char *smerPlatby;
};

void PrintTo(const SideRow &row, std::ostream *os)
{
    *os << row.name;
}

class NewInvoiceHeader : public StockProgram, public testing::WithParamInterface<SideRow>
{
};

// Both sides have their own table with the same column names, so the tests can work on either
// through one reference.
TFTable &headersOf(TdmS &dm, bool received)
{
    return received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
}

// A stored invoice of the side with two items, through the tables as the windows write them.
void addInvoiceWithItems(TdmS &dm, bool received, const char *cislo = "1")
{
    // This setting remains after the helper returns, so the saves made later by the calling test
    // do not ask either.
    dm.SetConfirmUsr(false, false); // as the user's "Ano" to the save question
    TFTable &h = headersOf(dm, received);
    TFTable &items = received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
    // The designation's series, of the side's agenda.
    if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = 'FA'")).toInt() == 0)
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES ('FA', ?, 'F')"),
                          {received ? QStringLiteral("PF") : QStringLiteral("VF")});
    // The series and, further down, the kind are inserted only when they are missing, so the
    // helper can be called twice in one company, as the delete test does for FA1 and FA2.
    h.Append();
    h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QStringLiteral("FA"));
    h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QString::fromLatin1(cislo));
    // The designation repeats the series and the number as one text, FA and 1 giving FA1, and the
    // tests find the header by it.
    h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("FA") + QString::fromLatin1(cislo));
    h.FieldByName(QStringLiteral("TypDokladu"))->SetAsString(QStringLiteral("F"));
    // Starts as not to be posted, so tests that need another way of posting switch it themselves.
    h.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("N"));
    h.FieldByName(QStringLiteral("Mena"))->SetAsString(GetFirmaMena(dm));
    // The fields a header's save requires.
    if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = ?"), {QStringLiteral("ZB")}).toInt() == 0)
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh) VALUES (?)"), {QStringLiteral("ZB")});
    h.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("ZB"));
    h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
    // Without a VAT date, paid in cash and with its symbol: a header that draws no warning.
    h.FieldByName(QStringLiteral("ZpracovatDPH"))->SetAsBoolean(false);
    h.FieldByName(QStringLiteral("ZpusobUhrady"))->SetAsString(QStringLiteral("H"));
    // The symbol equals the number, so two invoices of this helper never share one; the duplicate
    // test builds on that.
    h.FieldByName(QStringLiteral("VarSym"))->SetAsString(QString::fromLatin1(cislo));
    // The items take the series and number of the current header, as nothing below sets them, so
    // the header has to be stored first.
    h.Post();
    // Two items of different prices, so that a step which reaches only the first of them shows up
    // in the counts.
    for (double cena : {100.0, 50.0}) {
        items.Append();
        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
        items.Post();
    }
}

// Counts in the database by the number held in the items themselves, which tells whether they
// followed their header or stayed behind.
int itemsUnder(TdmS &dm, bool received, const QString &cislo)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DoklSRada = 'FA' AND DoklSCislo = ?")
                          .arg(received ? QStringLiteral("SPFP") : QStringLiteral("SVFP")),
                      {cislo})
        .toInt();
}

// The agenda and the payment direction expected on each side; a received invoice is paid out, an
// issued one is paid in.
const SideRow sideRows[] = {
    {"Received", true, "PF", "V"},
    {"Issued", false, "VF", "P"},
};

} // namespace

TEST_P(NewInvoiceHeader, TakesTheAgendaAndTheCompanyDefaults)
{
    const SideRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TFTable &h = headersOf(dm, row.received);
        // The defaults have to be there right after Append, before a field is typed and without a
        // save.
        h.Append();
        const auto str = [&h](const char *name) { return h.FieldByName(QLatin1String(name))->AsString(); };
        EXPECT_EQ(str("Agenda"), QLatin1String(row.agenda));
        EXPECT_EQ(str("SmerPlatby"), QLatin1String(row.smerPlatby));
        // Compared with the company's setting and not with a fixed letter, so the test holds for
        // whatever the company uses.
        EXPECT_EQ(str("ZpusobUctovani"), GetFirmaImplZpusobUctovani(dm));
        EXPECT_EQ(str("Uctovano"), QStringLiteral("N"));
        EXPECT_EQ(str("TypPlneni"), QStringLiteral("T"));
        EXPECT_EQ(h.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger(), 0);
        EXPECT_FALSE(h.FieldByName(QStringLiteral("Stornovano"))->AsBoolean());
        // The new header is never stored, so the fields that a save requires can stay empty.
        h.Cancel();
    });
}

INSTANTIATE_TEST_SUITE_P(Sides, NewInvoiceHeader, testing::ValuesIn(sideRows),
                         [](const testing::TestParamInfo<SideRow> &info) { return std::string(info.param.name); });

namespace {

// The invoice window's series navigator standing on one series while it lives, as the user's click in
// the window's contents leaves it: a new invoice takes that series' next number.
class SeriesNavigator
{
public:
    // Works on a clone of the series table, so moving to a series does not move the shared
    // taDoklRady that other code reads.
    SeriesNavigator(TdmS &dm, TFTable &headers, const QString &rada)
        : m_headers(headers)
        , m_series(CreateTableClone(*dm.dmL().taDoklRady))
    {
        // The clone has to be open and standing on the series before it becomes the master,
        // because the headers follow its current row.
        m_series->Open();
        EXPECT_TRUE(m_series->FindKey({rada}));
        m_navigator = std::make_unique<TDataSource>(m_series.get());
        // From here on the headers are tied to the series through Rada, and a new one belongs to
        // the series the clone stands on.
        m_headers.SetMasterSource(m_navigator.get());
        m_headers.SetMasterFields(QStringLiteral("Rada"));
    }
    // Ends an insert or edit that the test left open, then unties the headers. The members are
    // destroyed only after this body, so the table never keeps a master that is gone.
    ~SeriesNavigator()
    {
        if (m_headers.State() != dsBrowse)
            m_headers.Cancel();
        m_headers.SetMasterSource(nullptr);
        m_headers.SetMasterFields(QString());
    }
    // A copy would untie the same headers a second time when it ends, perhaps in the middle of the
    // other's work.
    SeriesNavigator(const SeriesNavigator &) = delete;
    SeriesNavigator &operator=(const SeriesNavigator &) = delete;

private:
    // Borrowed from the data module, which has to outlive the navigator.
    TFTable &m_headers;
    std::unique_ptr<TTable> m_series;
    // Declared after the table it reads, so it is destroyed before it.
    std::unique_ptr<TDataSource> m_navigator;
};

// What a new invoice should take from its series. The typed document kind decides whether the
// company's posting method and VAT flag apply or are overruled.
struct SeriesDefaultsRow
{
    const char *name;
    bool received;
    const char *rada;
    const char *typDokladu;
    bool companyMethod; // else "N", never posted
    bool vatFlag;
};

void PrintTo(const SeriesDefaultsRow &row, std::ostream *os)
{
    *os << row.name;
}

class NewInvoiceInSeries : public StockProgram, public testing::WithParamInterface<SeriesDefaultsRow>
{
protected:
    // A proforma series of the issued invoices; a new company has none.
    static void addProformaSeries(TdmS &dm)
    {
        // The next number is 0001, so the first invoice of this series is expected as PV0001.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, PristiCislo, Agenda, TypDokladu, Mena) "
                                         "VALUES ('PV', 'Proformy', '0001', 'VF', 'P', ?)"),
                          {GetFirmaMena(dm)});
        // The series came in through SQL, so the open table has to read again to know it.
        dm.dmL().taDoklRady->Refresh();
    }
};

// Ordinary invoices F keep the company's method and flag on both sides, while the advances Z and
// the proforma P lose both. Only the proforma series is added by the test; the other four are
// expected in the new company.
const SeriesDefaultsRow seriesDefaultsRows[] = {
    {"IssuedInvoice", false, "FV", "F", true, true},
    {"ReceivedInvoice", true, "FP", "F", true, true},
    {"IssuedAdvance", false, "ZV", "Z", false, false},
    {"ReceivedAdvance", true, "ZP", "Z", false, false},
    {"IssuedProforma", false, "PV", "P", false, false},
};

// Advance invoices and proformas are never posted: the series' kind of document has the last word over
// the company's way of posting and its VAT flag.
TEST_P(NewInvoiceInSeries, TakesHowTheSeriesKindIsPosted)
{
    const SeriesDefaultsRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // Has to run before the navigator is made, as its clone looks the series up in its
        // constructor.
        addProformaSeries(dm);
        // These two conditions give the test its meaning. If the company's method were already N
        // or it paid no VAT, the advance cases would pass without anything being overruled.
        ASSERT_EQ(GetFirmaImplZpusobUctovani(dm), QStringLiteral("A"));
        ASSERT_TRUE(dm.Company().PlatDPH());
        TFTable &h = headersOf(dm, row.received);
        // Has to be in place before Append, which takes the number and the kind from the series.
        // It also cancels the unsaved invoice when the lambda ends, so there is no Cancel here.
        SeriesNavigator navigator(dm, h, QLatin1String(row.rada));
        h.Append();
        const auto str = [&h](const char *name) { return h.FieldByName(QLatin1String(name))->AsString(); };
        // The series and its first number joined, for instance FV and 0001 giving FV0001. The
        // number was not typed, so it can only come from the series.
        EXPECT_EQ(str("DokladS"), QLatin1String(row.rada) + QStringLiteral("0001"));
        EXPECT_EQ(str("TypDokladu"), QLatin1String(row.typDokladu));
        EXPECT_EQ(str("ZpusobUctovani"), row.companyMethod ? QStringLiteral("A") : QStringLiteral("N"));
        EXPECT_EQ(h.FieldByName(QStringLiteral("ZpracovatDPH"))->AsBoolean(), row.vatFlag);
    });
}

INSTANTIATE_TEST_SUITE_P(Series, NewInvoiceInSeries, testing::ValuesIn(seriesDefaultsRows),
                         [](const testing::TestParamInfo<SeriesDefaultsRow> &info) {
                             return std::string(info.param.name);
                         });

// Shares the rows of both sides, but uses only the flag to choose the series ZP or ZV and the
// table.
class NewAdvanceInvoice : public StockProgram, public testing::WithParamInterface<SideRow>
{
};

} // namespace

// A new advance invoice begun in its series saves as the user leaves it, with no discrepancy to mend.
TEST_P(NewAdvanceInvoice, SavesUnposted)
{
    const SideRow &row = GetParam();
    inCompany("P", [&] {
        // Collects what the discrepancy window would show while it lives, so it is created before
        // anything can be saved.
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        dm.SetConfirmUsr(false, false); // as the user's "Ano" to the save question
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh) VALUES ('ZB')"));
        const QString rada = row.received ? QStringLiteral("ZP") : QStringLiteral("ZV");
        TFTable &h = headersOf(dm, row.received);
        SeriesNavigator navigator(dm, h, rada);
        // The fields typed below are those a user has to fill. The posting method is left alone,
        // because the value set by the series is what has to survive the save.
        h.Append();
        h.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("ZB"));
        h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
        h.FieldByName(QStringLiteral("ZpusobUhrady"))->SetAsString(QStringLiteral("H"));
        h.FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("1"));
        EXPECT_NO_THROW(h.Post());
        // A save can succeed although a warning was shown, so the absence of an exception is not
        // enough. Each collected window fails the test and prints its lines.
        for (const QStringList &shown : discrepancies.Shown)
            ADD_FAILURE() << shown.join(u'|').toStdString();
        const QString table = row.received ? QStringLiteral("SPFH") : QStringLiteral("SVFH");
        EXPECT_EQ(dm.dbS()
                      ->SelectValue(QStringLiteral("SELECT ZpusobUctovani FROM %1 WHERE DokladS = ?").arg(table),
                                    {QString(rada + QStringLiteral("0001"))})
                      .toString(),
                  QStringLiteral("N"));
        // Counts over the whole table, which works because nothing else in this company has been
        // posted.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK")).toInt(), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Sides, NewAdvanceInvoice, testing::ValuesIn(sideRows),
                         [](const testing::TestParamInfo<SideRow> &info) { return std::string(info.param.name); });

// The answer given to the question of the save and the number the unsaved invoice should carry
// afterwards.
struct UsedNumberRow
{
    const char *name;
    int answer;
    const char *cisloAfter;
};

void PrintTo(const UsedNumberRow &row, std::ostream *os)
{
    *os << row.name;
}

class UsedInvoiceNumber : public StockProgram, public testing::WithParamInterface<UsedNumberRow>
{
};

// The stored invoice has number 1, so Yes moves the new one to 2 and No leaves it at 1. Neither
// answer saves by itself.
const UsedNumberRow usedNumberRows[] = {
    {"YesTakesTheNextNumber", IDYES, "2"},
    {"NoKeepsTheNumber", IDNO, "1"},
};

// A new invoice under a stored number is not saved; Yes offers the next number for the next save.
TEST_P(UsedInvoiceNumber, RefusesTheSaveAndOffersTheNextNumber)
{
    const UsedNumberRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // Occupies number 1 and also switches off the ordinary save question, which would use up
        // one of the scripted answers.
        addInvoiceWithItems(dm, false);
        TFTable &h = *dm.taVydaneFaktH;
        h.Append();
        h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QStringLiteral("FA"));
        h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QStringLiteral("1"));
        // the designation's own offer of the next number is declined; the save asks again
        messages->Answer(IDNO);
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("FA1"));
        // Queued only now, after the designation has used the first answer; queued together, a
        // change in the number of questions would be harder to see.
        messages->Answer(row.answer);
        // The save is refused even after Yes: the new number is only offered, and the user has to
        // save again.
        EXPECT_THROW(h.Post(), EAbort);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Záznam nelze uložit, číslo dokladu je již použité. Zvýšit číslo dokladu?"));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Vydané faktury"));
        // Still a new record and not an edit, so the next save will insert it.
        EXPECT_EQ(h.State(), dsInsert);
        EXPECT_EQ(h.FieldByName(QStringLiteral("DoklSCislo"))->AsString(), QLatin1String(row.cisloAfter));
        // Only the invoice stored at the start is there; the second one has not been written under
        // either number.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFH")).toInt(), 1);
        h.Cancel();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UsedInvoiceNumber, testing::ValuesIn(usedNumberRows),
    [](const testing::TestParamInfo<UsedNumberRow> &info) { return std::string(info.param.name); });

class InvoiceHeaderSave : public StockProgram, public testing::WithParamInterface<SideRow>
{
};

// The cancelled flag and a new number reach every stored item with the header's save, and only then.
TEST_P(InvoiceHeaderSave, CarriesTheItemsAlong)
{
    const SideRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        addInvoiceWithItems(dm, row.received);
        TFTable &h = headersOf(dm, row.received);
        const QString items = row.received ? QStringLiteral("SPFP") : QStringLiteral("SVFP");

        // The first round changes the number and then gives up, to show that changing the fields
        // alone does not move the items.
        h.Edit();
        h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QStringLiteral("7"));
        messages->Answer(IDYES); // to save the changed designation
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("FA7"));
        h.Cancel();
        // Both items are still under 1, though the question about the changed designation was
        // answered with Yes.
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("1")), 2);

        // Cancel threw the new number away, so the whole change is typed again, this time with the
        // cancelled flag.
        h.Edit();
        h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QStringLiteral("7"));
        messages->Answer(IDYES); // to save the changed designation
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("FA7"));
        h.FieldByName(QStringLiteral("Stornovano"))->SetAsBoolean(true);
        h.Post();
        // Checked from both ends: none left under the old number and two under the new one, so the
        // items were moved and not copied.
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("1")), 0);
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("7")), 2);
        // Looks at the items' own flag, which was typed only in the header. It counts the whole
        // table, as there is one invoice.
        EXPECT_EQ(dm.dbS()
                      ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Stornovano = ?").arg(items), {true})
                      .toInt(),
                  2);
    });
}

// Another station changed the header since this edit began: the save is refused and the items keep
// their number.
TEST_P(InvoiceHeaderSave, ARefusedSaveLeavesTheItemsUnderTheirNumber)
{
    const SideRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        addInvoiceWithItems(dm, row.received);
        TFTable &h = headersOf(dm, row.received);
        // The edit has to begin before the SQL update below, because the refusal rests on the row
        // having changed after it was read.
        h.Edit();
        h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QStringLiteral("7"));
        messages->Answer(IDYES); // to save the changed designation
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("FA7"));
        // Both stations change the same column to different texts, so the two changes cannot
        // simply be merged.
        h.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("naše"));
        h.FieldByName(QStringLiteral("Stornovano"))->SetAsBoolean(true);
        // Goes past the open table, as a change from another station would; no refresh follows, so
        // the edit does not know of it.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Text = ?")
                              .arg(row.received ? QStringLiteral("SPFH") : QStringLiteral("SVFH")),
                          {QStringLiteral("jejich")});
        // The kind of exception is left open; what counts is that the save fails and what is left
        // behind.
        EXPECT_ANY_THROW(h.Post());
        // The items must not have been renumbered ahead of the header: two under 1 and none under
        // 7, or they would belong to no invoice.
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("1")), 2);
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("7")), 0);
        h.Cancel();
    });
}

// A delete takes the items with the header; one posted by hand in the journal is refused whole.
TEST_P(InvoiceHeaderSave, DeleteTakesTheItemsOrNothing)
{
    const SideRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // Two invoices, so the test can also see that deleting one does not take the items of the
        // other.
        addInvoiceWithItems(dm, row.received, "1");
        addInvoiceWithItems(dm, row.received, "2");
        TFTable &h = headersOf(dm, row.received);
        const QString headers = row.received ? QStringLiteral("SPFH") : QStringLiteral("SVFH");

        // Only FA2 gets the mark R, which the delete treats as posted by hand. It is set by SQL,
        // since no journal entry is needed for the refusal.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = 'R' WHERE DoklSCislo = '2'").arg(headers));
        h.Refresh();
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA2")));
        // The refusal has to come before anything is removed; the count below would show items
        // deleted ahead of their header.
        EXPECT_THROW(h.Delete(), EAbort);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze smazat, bylo ručně účtováno. Pokud chcete "
                                                        "záznam smazat, smažte nejprve zaúčtování v deníku."));
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("2")), 2);

        // The refused delete left FA2 current, so the other invoice has to be looked up before it
        // is deleted.
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
        h.Delete();
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("1")), 0);
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("2")), 2);
        // FA2 is the one header left, and its two items were counted above.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(headers)).toInt(), 1);
    });
}

// An invoice whose stock document exists: the received one says the document stays, the issued one asks
// first, since its stock issue is not undone.
TEST_P(InvoiceHeaderSave, DeleteOfAnInvoiceWithItsStockDocument)
{
    const SideRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        addInvoiceWithItems(dm, row.received, "1");
        TFTable &h = headersOf(dm, row.received);
        const QString headers = row.received ? QStringLiteral("SPFH") : QStringLiteral("SVFH");
        // The stock document is inserted straight into its tables, with its series first, so no
        // stock movement is made on the way.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES ('QV', 'SO', 'R')"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu) "
                                         "VALUES ('QV', '0007', 'QV0007', 'SO', 'R')"));
        // Ties the invoice to the document by its designation. The amount 150 equals the two
        // items' prices, 100 and 50. Without a WHERE it touches all headers, here the single FA1.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET DokladSkladu = 'QV0007', CelkemOdepsat = 150").arg(headers));
        h.Refresh();
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
        // The received side only informs and has nothing to answer, so no answer is queued and the
        // lambda ends in this branch.
        if (row.received) {
            h.Delete();
            EXPECT_EQ(messages->Last().Kind, MessageKind::Info);
            EXPECT_EQ(messages->Last().Text, QStringLiteral("K tomuto dokladu již existuje příslušný skladový doklad."
                                                            "\nKaždou změnu musíte provést také ve skladovém dokladu "
                                                            "QV0007."));
            EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("1")), 0);
            return;
        }
        const QString question = QStringLiteral("Protože doklad má přiřazenou výdejku ze skladu,\nsmazání dokladu "
                                                "nemá vliv na stav skladu\nZměnu musíte provést také ve výdejce ze "
                                                "skladu QV0007.\nChcete opravdu smazat fakturu?");
        // No comes first: the delete has to stop and keep both items, so that the same invoice can
        // be deleted in the second attempt.
        messages->Answer(IDNO);
        EXPECT_THROW(h.Delete(), EAbort);
        EXPECT_EQ(messages->Last().Text, question);
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("1")), 2);
        // The question is asked anew for each attempt, and the header is still current after the
        // refusal.
        messages->Answer(IDYES);
        h.Delete();
        EXPECT_EQ(messages->Last().Text, question);
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("1")), 0);
        // The stock document outlives its invoice, as the question warns.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SKLOPERH")).toInt(), 1);
    });
}

INSTANTIATE_TEST_SUITE_P(Sides, InvoiceHeaderSave, testing::ValuesIn(sideRows),
                         [](const testing::TestParamInfo<SideRow> &info) { return std::string(info.param.name); });

namespace {

// One amount goes into all five VAT columns, and one result is expected in all of them.
struct VatRoundingRow
{
    const char *name;
    // When false, the date is stored as a null of the date type, so the column is emptied and not
    // set to some day.
    bool vatDate;
    double typed;
    double stored;
};

void PrintTo(const VatRoundingRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceVatColumns : public StockProgram, public testing::WithParamInterface<VatRoundingRow>
{
};

// The case -10.005 lies half way between two haléře and settles the direction: away from zero
// gives -10.01, while rounding upwards would give -10.00. Without a VAT date the third decimal of
// 100.456 has to survive.
const VatRoundingRow vatRoundingRows[] = {
    {"WithAVatDateToTheHaler", true, 100.456, 100.46},
    {"WithAVatDateHalfAwayFromZero", true, -10.005, -10.01},
    {"WithoutAVatDateAsTyped", false, 100.456, 100.456},
};

} // namespace

// A header's VAT columns are stored to the haléř when it carries a VAT date.
TEST_P(InvoiceVatColumns, AreRoundedOnSave)
{
    const VatRoundingRow &row = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addInvoiceWithItems(dm, false);
        TFTable &h = *dm.taVydaneFaktH;
        // the columns as another program left them, the header's reactions not run
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET DatumDPH = ?, TypDPH = NULL, ZaklDPHz = ?, DPHz = ?, "
                                         "ZaklDPHs = ?, DPHs = ?, BezDane = ?"),
                          {row.vatDate ? QVariant(QDate(2026, 3, 2)) : QVariant(QMetaType(QMetaType::QDate)), row.typed,
                           row.typed, row.typed, row.typed, row.typed});
        // Loads the amounts written by SQL, so the save starts from the unrounded values.
        h.Refresh();
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
        h.Edit();
        // Changes a column that has nothing to do with VAT, so that there is something to store.
        // The rounding must therefore come from the save and not from typing the amounts.
        h.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("opraveno"));
        // as a program stores it: the record checks of the VAT columns are not what this is about
        dm.InvoiceHeaders(false)->Store(TRecordChecks::Skip);
        // The tolerance absorbs only the binary form of the decimals; it is far smaller than the
        // 0.004 between 100.456 and 100.46.
        for (const char *column : {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
            EXPECT_NEAR(dm.dbS()->SelectValue(QStringLiteral("SELECT %1 FROM SVFH").arg(QLatin1String(column))).toDouble(),
                        row.stored, 1e-9)
                << column;
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, InvoiceVatColumns, testing::ValuesIn(vatRoundingRows),
                         [](const testing::TestParamInfo<VatRoundingRow> &info) { return std::string(info.param.name); });

namespace {

// The kind and the accounts of one item, together with the header's posting method. Only that item
// differs from case to case.
struct ItemAccountsRow
{
    const char *name;
    const char *zpusobUctovani;
    const char *druh;
    const char *ucetMD;
    // A null pointer is stored as NULL and "" as an empty text; the cases use both, as either one
    // means a missing account.
    const char *ucetDal;
    bool refused;
};

void PrintTo(const ItemAccountsRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceItemAccounts : public StockProgram, public testing::WithParamInterface<ItemAccountsRow>
{
};

// A refusal needs three things together: automatic posting A, a kind on the item and at least one
// empty account. The last three cases each lack one of them and have to be saved.
const ItemAccountsRow itemAccountsRows[] = {
    {"KindWithoutDebitAccount", "A", "NZ", "", "321", true},
    {"KindWithoutCreditAccount", "A", "NZ", "504", nullptr, true},
    {"KindWithBothAccounts", "A", "NZ", "504", "321", false},
    {"NoKindNoAccounts", "A", "", "", "", false},
    {"PostedLaterWithoutAccounts", "P", "NZ", "", "", false},
};

} // namespace

// An invoice posted automatically is not saved while an item with a posting kind lacks an account.
TEST_P(InvoiceItemAccounts, StopTheSaveOfAnAutomaticPosting)
{
    const ItemAccountsRow &row = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addInvoiceWithItems(dm, true);
        TFTable &h = *dm.taPrijateFaktH;
        // Keeps the difference between NULL and an empty text when the row's pointers are bound.
        const auto text = [](const char *value) { return value ? QVariant(QString::fromLatin1(value)) : QVariant(); };
        // the other item complete: one item is enough to stop the save
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SPFP SET Druh = 'NZ', UcetMD = '504', UcetDal = '321'"));
        // Picks the item with the lowest key, so the other one keeps the complete accounts given
        // just above.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SPFP SET Druh = ?, UcetMD = ?, UcetDal = ? WHERE Klic = "
                                         "(SELECT MIN(Klic) FROM SPFP)"),
                          {text(row.druh), text(row.ucetMD), text(row.ucetDal)});
        // the header's own posting, complete
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SPFH SET Druh = 'NZ', UcetMD = '504', UcetDal = '321'"));
        h.Refresh();
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
        h.Edit();
        // The helper stored the header with N. The switch to the case's method happens in the
        // edit, so the check has to look at the new value.
        h.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QLatin1String(row.zpusobUctovani));
        const QString refusal =
            QStringLiteral("V položkách dokladu nejsou vyplněny všechny účty potřebné pro zaúčtování. Nastavte je.");
        // Set only when the save was aborted with this very message. An abort for another reason
        // leaves it false and fails a case that expects the refusal; other exceptions are not
        // caught. The test for an empty list comes first because Last needs a message.
        bool refused = false;
        try {
            h.Post();
        } catch (const EAbort &) {
            refused = !messages->Asked().empty() && messages->Last().Text == refusal;
        }
        EXPECT_EQ(refused, row.refused);
        // No discrepancy window may appear in any case, or the save could have been stopped by the
        // header's own checks and not by the item.
        for (const QStringList &shown : discrepancies.Shown)
            ADD_FAILURE() << shown.join(u'|').toStdString();
        if (row.refused)
            EXPECT_EQ(messages->Last().Caption, QStringLiteral("Přijaté faktury"));
        // A refused save leaves the N written by the helper; a successful one stores the case's
        // method.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT ZpusobUctovani FROM SPFH")).toString(),
                  row.refused ? QStringLiteral("N") : QLatin1String(row.zpusobUctovani));
        if (h.State() != dsBrowse)
            h.Cancel();
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, InvoiceItemAccounts, testing::ValuesIn(itemAccountsRows),
                         [](const testing::TestParamInfo<ItemAccountsRow> &info) { return std::string(info.param.name); });

namespace {

// The company's setting, the symbol typed and the user's decision on one side, the expected list
// and save on the other.
struct VarSymRow
{
    const char *name;
    bool checkVS;
    const char *varSym;
    // What the window returns: true keeps the symbol and goes on with the save, false stops it.
    // Cases that show no list never use it.
    bool keep;
    bool shown;
    bool saved;
};

void PrintTo(const VarSymRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceVarSymDuplicate : public StockProgram, public testing::WithParamInterface<VarSymRow>
{
};

// The invoices carry the symbols 1 and 2. Typing 1 into the second meets the first, while 9
// belongs to nobody. With the company's test off even 1 goes through without a list.
const VarSymRow varSymRows[] = {
    {"CorrectingStopsTheSave", true, "1", false, true, false},
    {"IgnoringSaves", true, "1", true, true, true},
    {"ASymbolOfNoOtherInvoice", true, "9", false, false, true},
    {"TheCompanyTestOff", false, "1", false, false, true},
};

} // namespace

// In the window, a symbol another invoice of the side carries is shown with that invoice before the save.
TEST_P(InvoiceVarSymDuplicate, IsShownBeforeTheSave)
{
    const VarSymRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        addInvoiceWithItems(dm, false, "1");
        addInvoiceWithItems(dm, false, "2");
        // The setting is saved through the company table before the invoice is edited, so the
        // program can read it during the save.
        dm.dmL().taFirma->Edit();
        dm.dmL().taFirma->FieldByName(QStringLiteral("CheckVS"))->SetAsBoolean(row.checkVS);
        dm.dmL().taFirma->Post();
        QStringList shown;
        // The link through which the reactions reach the invoice window. The test fills it in by
        // hand, so no real window is needed.
        TInvoiceFormLink &form = dm.InvoiceReactions(false)->Form();
        form.keepVarSym = [&](const QString &list) {
            shown << list;
            return row.keep;
        };
        // Set only after both invoices exist, so creating them runs as it does without a window.
        form.open = true;
        TFTable &h = *dm.taVydaneFaktH;
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA2")));
        h.Edit();
        h.FieldByName(QStringLiteral("VarSym"))->SetAsString(QLatin1String(row.varSym));
        bool saved = true;
        try {
            h.Post();
        } catch (const EAbort &) {
            // An abort leaves the invoice in edit, and it has to be closed before the link is
            // taken down.
            saved = false;
            h.Cancel();
        }
        // The callback refers to locals of this lambda, so the link is put back as closed and
        // empty before they disappear.
        form.open = false;
        form.keepVarSym = nullptr;
        EXPECT_EQ(saved, row.saved);
        // Also catches a list shown twice for one save. The ASSERT protects the reading of the
        // first list below.
        ASSERT_EQ(shown.size(), row.shown ? 1 : 0);
        if (row.shown) {
            const QStringList lines = shown.front().split(u'\n');
            // A heading, a rule and one invoice. The edited FA2 carries the same symbol in its
            // fields, so a fourth line would mean that it was listed against itself.
            ASSERT_EQ(lines.size(), 3);
            EXPECT_EQ(lines[0], QStringLiteral("Doklad; Datum; Celkem; Firma"));
            EXPECT_EQ(lines[1], QString(48, u'-'));
            EXPECT_TRUE(lines[2].startsWith(QStringLiteral("FA1; "))) << lines[2].toStdString();
        }
        // After a stop the database still holds the 2 that the helper gave this invoice as its
        // symbol.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT VarSym FROM SVFH WHERE DoklSCislo = '2'")).toString(),
                  row.saved ? QLatin1String(row.varSym) : QStringLiteral("2"));
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, InvoiceVarSymDuplicate, testing::ValuesIn(varSymRows),
                         [](const testing::TestParamInfo<VarSymRow> &info) { return std::string(info.param.name); });

// The list of the other invoices with the symbol shows each total as the workstation writes numbers: a
// Czech bookkeeper reads "1270,50", with the decimal comma, eight characters wide.
TEST_F(InvoiceHeaders, VarSymDuplicatesShowTheTotalWithTheDecimalComma)
{
    // Built without arguments, it takes over the default locale of the moment, so it has to come
    // before the change.
    const QLocale saved;
    // The default applies to the whole process and would reach the tests that run later.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // Runs on each way out, including an exception or the early end of the test.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
    inCompany("P", [&] {
        TdmS &dm = dmS();
        addInvoiceWithItems(dm, false, "1");
        // Half a crown, so the result has to show both the comma and the added zero.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET CelkemVlastni = ? WHERE DokladS = 'FA1'"), {1270.5});
        // FA2 is named as the invoice to leave out, though none is stored, so FA1 with the symbol
        // 1 is the one line after the heading and the rule.
        const QStringList lines =
            InvoiceVarSymDuplicates(*dm.dbS(), TInvoiceSide::Issued, QStringLiteral("1"), QStringLiteral("FA2"))
                .split(u'\n');
        ASSERT_EQ(lines.size(), 3);
        // Splitting at the semicolon and one space leaves any further space in the column, so the
        // padding of the number can still be seen.
        const QStringList columns = lines[2].split(QStringLiteral("; "));
        ASSERT_EQ(columns.size(), 4) << lines[2].toStdString();
        // "1270,50" has seven characters, so one space in front fills it up to eight.
        EXPECT_EQ(columns[2], QStringLiteral(" 1270,50"));
    });
}
