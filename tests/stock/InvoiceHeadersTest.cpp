/*
 * Checks how invoice headers behave on the received and the issued side: the defaults of a new
 * header, the refusal of a number already used, and how the stored items follow their header
 * through a save, a refused save and a delete. Tests drive the data module's tables, then mostly
 * read the result back by SQL, so that they judge what is stored and not what a table still holds
 * in memory. A helper stores a header with two items first, and replies to message boxes are
 * scripted before the call that raises the question. The rows of a parameter table decide the side
 * or the reply.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ScriptedMessages.h"

namespace {

using InvoiceHeaders = StockProgram;

// One side of invoicing. The flag picks the header and item tables in every helper; the two
// expected field values are compared only by the test of a new header's defaults.
struct SideRow
{
    const char *name;
    bool received;
    const char *agenda;
    const char *smerPlatby;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of its raw bytes.
void PrintTo(const SideRow &row, std::ostream *os)
{
    *os << row.name;
}

class NewInvoiceHeader : public StockProgram, public testing::WithParamInterface<SideRow>
{
};

// Returns the module's own table, not a copy, so an Append, Edit or Locate made through the
// reference moves the row that the items are saved under.
TFTable &headersOf(TdmS &dm, bool received)
{
    return received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
}

// A stored invoice of the side with two items, through the tables as the windows write them.
void addInvoiceWithItems(TdmS &dm, bool received, const char *cislo = "1")
{
    dm.SetConfirmUsr(false, false); // as the user's "Ano" to the save question
    TFTable &h = headersOf(dm, received);
    TFTable &items = received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
    // The designation's series, of the side's agenda.
    if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = 'FA'")).toInt() == 0)
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES ('FA', ?, 'F')"),
                          {received ? QStringLiteral("PF") : QStringLiteral("VF")});
    // The series row is inserted only when missing, so a second call for the same company reuses
    // it. It keeps the agenda of the first call, so one company should stay with one side.
    h.Append();
    h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QStringLiteral("FA"));
    h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QString::fromLatin1(cislo));
    // The designation is the series and the number joined: "FA" and "1" give "FA1", the value by
    // which the tests locate the header.
    h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("FA") + QString::fromLatin1(cislo));
    h.FieldByName(QStringLiteral("TypDokladu"))->SetAsString(QStringLiteral("F"));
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
    h.FieldByName(QStringLiteral("VarSym"))->SetAsString(QString::fromLatin1(cislo));
    // The header is posted before its items. The loop below sets nothing but a price, so the items
    // get their series and number from the tables, and itemsUnder finds them by exactly those two
    // columns.
    h.Post();
    for (double cena : {100.0, 50.0}) {
        items.Append();
        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
        items.Post();
    }
}

// Counts by SQL in the database, so changes still unsaved in a table do not show. The series is
// fixed to the FA that addInvoiceWithItems writes.
int itemsUnder(TdmS &dm, bool received, const QString &cislo)
{
    // The table name goes in through arg because a bound parameter can stand only for a value; the
    // number is bound.
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DoklSRada = 'FA' AND DoklSCislo = ?")
                          .arg(received ? QStringLiteral("SPFP") : QStringLiteral("SVFP")),
                      {cislo})
        .toInt();
}

// Shared by both suites that run per side. The names become the end of the test names, so they
// must be unique and hold only letters, digits or underscores.
const SideRow sideRows[] = {
    {"Received", true, "PF", "V"},
    {"Issued", false, "VF", "P"},
};

} // namespace

// Reads the fields between Append and Cancel, so what is checked comes from starting the row alone
// and no invoice is saved.
TEST_P(NewInvoiceHeader, TakesTheAgendaAndTheCompanyDefaults)
{
    const SideRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TFTable &h = headersOf(dm, row.received);
        h.Append();
        const auto str = [&h](const char *name) { return h.FieldByName(QLatin1String(name))->AsString(); };
        EXPECT_EQ(str("Agenda"), QLatin1String(row.agenda));
        EXPECT_EQ(str("SmerPlatby"), QLatin1String(row.smerPlatby));
        // Compared with the company's own setting rather than a literal, so the test holds
        // whatever default the company has.
        EXPECT_EQ(str("ZpusobUctovani"), GetFirmaImplZpusobUctovani(dm));
        EXPECT_EQ(str("Uctovano"), QStringLiteral("N"));
        EXPECT_EQ(str("TypPlneni"), QStringLiteral("T"));
        EXPECT_EQ(h.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger(), 0);
        EXPECT_FALSE(h.FieldByName(QStringLiteral("Stornovano"))->AsBoolean());
        h.Cancel();
    });
}

INSTANTIATE_TEST_SUITE_P(Sides, NewInvoiceHeader, testing::ValuesIn(sideRows),
                         [](const testing::TestParamInfo<SideRow> &info) { return std::string(info.param.name); });

// The reply given when the save asks about raising the number, and the number the unsaved row must
// hold afterwards.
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
        // Stores FA1, which makes number 1 taken for the header started next.
        addInvoiceWithItems(dm, false);
        TFTable &h = *dm.taVydaneFaktH;
        h.Append();
        h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QStringLiteral("FA"));
        h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QStringLiteral("1"));
        // the designation's own offer of the next number is declined; the save asks again
        messages->Answer(IDNO);
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("FA1"));
        // Scripted before Post, since the question is raised inside it and needs its reply ready.
        messages->Answer(row.answer);
        // The save is aborted with either reply. Yes only changes 1 to 2 in the row, which stays
        // in insert for the user to save again; No leaves 1. The count of 1 below is the invoice
        // stored at the start.
        EXPECT_THROW(h.Post(), EAbort);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Záznam nelze uložit, číslo dokladu je již použité. Zvýšit číslo dokladu?"));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Vydané faktury"));
        EXPECT_EQ(h.State(), dsInsert);
        EXPECT_EQ(h.FieldByName(QStringLiteral("DoklSCislo"))->AsString(), QLatin1String(row.cisloAfter));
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

        // First the change is made and cancelled: both items must still be under 1, which shows
        // that typing a new number does not touch the stored items.
        h.Edit();
        h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QStringLiteral("7"));
        messages->Answer(IDYES); // to save the changed designation
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("FA7"));
        h.Cancel();
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("1")), 2);

        // The same change again, now with the cancelled flag, and posted: the count under 1 falls
        // from 2 to 0 and the count under 7 rises from 0 to 2.
        h.Edit();
        h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QStringLiteral("7"));
        messages->Answer(IDYES); // to save the changed designation
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("FA7"));
        h.FieldByName(QStringLiteral("Stornovano"))->SetAsBoolean(true);
        h.Post();
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("1")), 0);
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("7")), 2);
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
        h.Edit();
        h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QStringLiteral("7"));
        messages->Answer(IDYES); // to save the changed designation
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("FA7"));
        h.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("naše"));
        h.FieldByName(QStringLiteral("Stornovano"))->SetAsBoolean(true);
        // Written past the table, so the row being edited still holds the old text while the
        // database has a new one. Both writers change the same column. No WHERE is needed with a
        // single stored header.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Text = ?")
                              .arg(row.received ? QStringLiteral("SPFH") : QStringLiteral("SVFH")),
                          {QStringLiteral("jejich")});
        EXPECT_ANY_THROW(h.Post());
        // The number and the flag were changed in the edit too, so items found under 7 here would
        // mean that they were moved although their header was not.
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
        addInvoiceWithItems(dm, row.received, "1");
        addInvoiceWithItems(dm, row.received, "2");
        TFTable &h = headersOf(dm, row.received);
        const QString headers = row.received ? QStringLiteral("SPFH") : QStringLiteral("SVFH");

        // Marks only FA2 as posted by hand, directly in the database; without the Refresh after it
        // the table would still hold the old value.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = 'R' WHERE DoklSCislo = '2'").arg(headers));
        h.Refresh();
        // Delete acts on the current row, so a failed Locate has to stop here, before another
        // invoice is deleted.
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA2")));
        EXPECT_THROW(h.Delete(), EAbort);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze smazat, bylo ručně účtováno. Pokud chcete "
                                                        "záznam smazat, smažte nejprve zaúčtování v deníku."));
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("2")), 2);

        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
        h.Delete();
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("1")), 0);
        EXPECT_EQ(itemsUnder(dm, row.received, QStringLiteral("2")), 2);
        // Of the two headers only the refused FA2 remains, with both of its items.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(headers)).toInt(), 1);
    });
}

INSTANTIATE_TEST_SUITE_P(Sides, InvoiceHeaderSave, testing::ValuesIn(sideRows),
                         [](const testing::TestParamInfo<SideRow> &info) { return std::string(info.param.name); });
