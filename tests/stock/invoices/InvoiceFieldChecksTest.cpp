/*
 * Checks when a change to an invoice is refused and when it goes through: by the checks of a
 * header field, by the processed period, and by the document series while the invoice window is
 * open. Tests that need an existing invoice take it from storedInvoice, which writes the header by
 * SQL and leaves the dataset standing on it. A refused change arrives as EAbort, with its reason
 * in the captured discrepancies or in the last message. The period check and the window's open
 * flag are state outside the invoice itself, so tests that set them reset them at the end.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderChecks.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"
#include "stock/invoices/reactions/InvoiceReactions.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

namespace {

// A stored domestic invoice FA1 "F" of the side, dated in March 2026, current in its table.
TFTable &storedInvoice(TdmS &dm, bool received)
{
    // The header below uses the kind ZB, so the kind is stored first.
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh) VALUES (?)"), {QStringLiteral("ZB")});
    // Three things change together with the side: a received invoice goes to SPFH with agenda PF
    // and payment direction V, an issued one to SVFH with VF and P. The item count and the amounts
    // start at zero, so a test adds the items it needs.
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, Mena, "
                                     "Druh, KdyUskutUP, KdyVyhotUD, SmerPlatby, TypPlneni, SazbaDPHz, SazbaDPHs, "
                                     "ZpusobUctovani, ZpusobUhrady, VarSym, ZpracovatDPH, PocetPolozek, ZaklDPHz, "
                                     "DPHz, ZaklDPHs, DPHs, BezDane) VALUES ('FA', '1', 'FA1', ?, 'F', ?, 'ZB', ?, "
                                     "?, ?, 'T', 21, 12, 'N', 'H', '2601', ?, 0, 0, 0, 0, 0, 0)")
                          .arg(received ? QStringLiteral("SPFH") : QStringLiteral("SVFH")),
                      {received ? QStringLiteral("PF") : QStringLiteral("VF"), GetFirmaMena(dm), QDate(2026, 3, 2),
                       QDate(2026, 3, 2), received ? QStringLiteral("V") : QStringLiteral("P"), false});
    dm.SetConfirmUsr(false, false);
    TFTable &h = received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
    // The insert went past the dataset, which must read its rows again before the new header can
    // be located.
    h.Refresh();
    // An ASSERT would not compile here, as it returns without a value and this function returns a
    // reference.
    EXPECT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
    return h;
}

struct FieldCheckRow
{
    const char *name;
    bool received;
    const char *field;
    const char *value;
    QStringList shown; // the lines of the list shown; none: the change is taken
};

void PrintTo(const FieldCheckRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceFieldCheck : public StockProgram, public testing::WithParamInterface<FieldCheckRow>
{
};

const FieldCheckRow fieldCheckRows[] = {
    {"IssuedUnknownDocumentType", false, "TypDokladu", "X",
     {"Chybný typ dokladu X (seznam možných hodnot zobrazíte klávesou F12)."}},
    {"ReceivedUnknownVatType", true, "TypDPH", "XX",
     {"Typ DPH XX není v seznamu typů DPH. Opravte typ DPH nebo jej doplňte do seznamu typů DPH."}},
    {"ReceivedLettersInTheSpecificSymbol", true, "SpecSym", "1a",
     {"Chybný nenumerický znak. Zadejte pouze číslice (0..9)."}},
    {"IssuedLettersInTheConstantSymbol", false, "KonSym", "03x8",
     {"Chybný nenumerický znak. Zadejte pouze číslice (0..9)."}},
    {"AnEmptyValuePasses", false, "SpecSym", "", {}},
    {"AValidValuePasses", true, "SpecSym", "77", {}},
    // A warning of the field does not stop its change; the save asks about it.
    {"AWarningDoesNotStopTheChange", false, "BaUcet", "124", {}},
};

} // namespace

// A value typed into a checked header field: its errors stop the change and are listed, the field keeps
// its value.
TEST_P(InvoiceFieldCheck, StopsTheChangeOnAnError)
{
    const FieldCheckRow &row = GetParam();
    inCompany("P", [&] {
        // Created before the edit, so that a list shown by the change is caught in Shown.
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        TFTable &h = storedInvoice(dm, row.received);
        h.Edit();
        // Filled in for every case, so the account number 124 of the warning case is judged with a
        // bank code present.
        h.FieldByName(QStringLiteral("KodBanky"))->SetAsString(QStringLiteral("0800"));
        TField *field = h.FieldByName(QLatin1String(row.field));
        // Taken before the attempt, since a refused value must leave the field exactly as it was.
        const QString before = field->AsString();
        if (row.shown.isEmpty()) {
            field->SetAsString(QString::fromUtf8(row.value));
            EXPECT_EQ(field->AsString(), QString::fromUtf8(row.value));
            EXPECT_TRUE(discrepancies.Shown.empty());
        } else {
            EXPECT_THROW(field->SetAsString(QString::fromUtf8(row.value)), EAbort);
            EXPECT_EQ(field->AsString(), before);
            // Stops here when no list was shown, because the next line reads the first one.
            // Exactly one list is expected, so an error reported twice fails too.
            ASSERT_EQ(discrepancies.Shown.size(), 1u);
            EXPECT_EQ(discrepancies.Shown.at(0), row.shown);
        }
        // Nothing is posted on either path: cancelling discards the bank code together with the
        // tried value.
        h.Cancel();
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceFieldCheck, testing::ValuesIn(fieldCheckRows),
                         [](const testing::TestParamInfo<FieldCheckRow> &info) {
                             return std::string(info.param.name);
                         });

struct OutsidePeriodRow
{
    const char *name;
    // The refused step itself. It runs after the period has moved past the invoice and must throw.
    std::function<void(TFTable &items)> change;
    const char *text;
};

void PrintTo(const OutsidePeriodRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceItemOutsidePeriod : public StockProgram, public testing::WithParamInterface<OutsidePeriodRow>
{
};

// The texts are compared whole, so the full stop that ends only the delete message matters.
const OutsidePeriodRow outsidePeriodRows[] = {
    {"Insert", [](TFTable &items) { items.Append(); },
     "Záznam nelze pořídit, protože doklad není ve zpracovávaném období"},
    {"Edit", [](TFTable &items) { items.Edit(); }, "Záznam nelze změnit, protože doklad není ve zpracovávaném období"},
    {"Delete", [](TFTable &items) { items.Delete(); },
     "Záznam nelze smazat, protože doklad není ve zpracovávaném období."},
};

// The items of an invoice dated before the processed period stay as they are, and so does the header.
TEST_P(InvoiceItemOutsidePeriod, IsRefused)
{
    const OutsidePeriodRow &row = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        TFTable &h = storedInvoice(dm, true);
        TFTable &items = *dm.taPrijateFaktP;
        // The item is stored before the period check is switched on, since afterwards this Append
        // would itself be refused. Edit and Delete need it as the record they act on.
        items.Append();
        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(100);
        items.Post();
        // Sets the starting count; the same query after the refusal must still give 1, neither 2
        // after the insert nor 0 after the delete.
        ASSERT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPFP")).toInt(), 1);

        // The stored invoice is dated 2 March 2026 and the period now begins on 1 April, which
        // puts the invoice before it.
        dmL().SetPeriod(QDate(2026, 4, 1).startOfDay(), QDateTime());
        dmL().SetPeriodCheck(true);
        EXPECT_THROW(row.change(items), EAbort);
        EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.text));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Přijaté faktury"));
        // A refused step must leave neither dataset in an edit or insert state, the header
        // included, although only the items were touched.
        EXPECT_EQ(items.State(), dsBrowse);
        EXPECT_EQ(h.State(), dsBrowse);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPFP")).toInt(), 1);
        // The EXPECT checks above carry on after a mismatch, so the period check is switched off
        // in that case too.
        dmL().SetPeriodCheck(false);
    });
}

INSTANTIATE_TEST_SUITE_P(Steps, InvoiceItemOutsidePeriod, testing::ValuesIn(outsidePeriodRows),
                         [](const testing::TestParamInfo<OutsidePeriodRow> &info) {
                             return std::string(info.param.name);
                         });

// A header dated before the processed period is not changed: the edit is refused before it begins.
TEST_F(StockProgram, AnInvoiceHeaderOutsideTheProcessedPeriodIsNotChanged)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TFTable &h = storedInvoice(dm, false);
        // No item is stored in this test: the header of 2 March 2026 is itself outside a period
        // that starts on 1 April, and the refusal has to come from Edit, before a field is set.
        dmL().SetPeriod(QDate(2026, 4, 1).startOfDay(), QDateTime());
        dmL().SetPeriodCheck(true);
        EXPECT_THROW(h.Edit(), EAbort);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze editovat, protože není ve zpracovávaném období"));
        EXPECT_EQ(h.State(), dsBrowse);
        dmL().SetPeriodCheck(false);
    });
}

// While the invoice window is open a new invoice needs the series chosen in its navigator; a program
// inserting invoices with the window closed names the series itself.
TEST_F(StockProgram, ANewInvoiceInTheWindowNeedsItsSeries)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TFTable &h = *dm.taVydaneFaktH;
        // The argument false selects the issued side, matching taVydaneFaktH. The link is held by
        // reference, so that setting the flag reaches the state the reactions read.
        TInvoiceFormLink &window = dm.InvoiceReactions(false)->Form();
        // No window is really opened; the flag alone makes the reactions behave as if it were.
        window.open = true;
        EXPECT_THROW(h.Append(), EAbort);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Nový záznam nelze pořídit bez výběru dokladové řady. Vyberte nejprve řadu dokladů v "
                                 "obsahu. Přejděte do Obsahu klávesou Alt+B, vyberte řadu, stiskněte Enter a můžete "
                                 "pořídit nový záznam."));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Vydané faktury"));
        EXPECT_EQ(h.State(), dsBrowse);
        // Only the flag changes between the two Append calls, which ties the refusal to the open
        // window and not to the missing series as such.
        window.open = false;
        h.Append();
        EXPECT_EQ(h.State(), dsInsert);
        // Drops the begun record, so no invoice is stored.
        h.Cancel();
    });
}

struct SeriesCheckRow
{
    const char *name;
    bool window;
    const char *dokladS;
    // The texts expected from the check, in order; an empty list means the designation is
    // accepted.
    QStringList errors;
};

void PrintTo(const SeriesCheckRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceSeriesCheck : public StockProgram, public testing::WithParamInterface<SeriesCheckRow>
{
};

// The series is the part before the number: QV7 belongs to QV, stored below for agenda VF like the
// issued invoice, while QK7 belongs to QK, stored for agenda PO. The last two rows share QK7 and
// differ only in the window flag.
const SeriesCheckRow seriesCheckRows[] = {
    {"OfTheAgenda", true, "QV7", {}},
    {"OfAnotherAgenda", true, "QK7",
     {"Chybná řada dokladů, můžete použít pouze řadu odpovídající zpracovávané agendě. Agenda je určena v seznamu "
      "dokladových řad."}},
    {"NotCheckedWithTheWindowClosed", false, "QK7", {}},
};

// The designation's series is checked while the invoice window is open; without a series chosen in its
// navigator any series of the agenda is taken.
TEST_P(InvoiceSeriesCheck, FollowsTheWindow)
{
    const SeriesCheckRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda) VALUES ('QV', 'VF')"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda) VALUES ('QK', 'PO')"));
        // The two series were inserted by SQL, so the dataset of series has to be read again to
        // hold them.
        dmL().taDoklRady->Refresh();
        TFTable &h = storedInvoice(dm, false);
        // Stored as a program writes it, past the designation's reactions.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET DokladS = ?"), {QString::fromLatin1(row.dokladS)});
        h.Refresh();
        // The invoice is looked up again under its new designation, because the update has
        // replaced FA1.
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QString::fromLatin1(row.dokladS)));
        TInvoiceFormLink &window = dm.InvoiceReactions(false)->Form();
        window.open = row.window;
        TCheckList errors;
        // The check is called directly for the one field, without an edit or a save, and its
        // findings are collected in errors.
        CheckInvoiceHeaderErrors(dm, TInvoiceSide::Issued, errors, h.FieldByName(QStringLiteral("DokladS")), true);
        QStringList texts;
        for (const TCheckEntry &e : errors)
            texts << e.Text;
        // Compares the number, order and wording of the errors at once, so an unexpected extra
        // error fails the accepted cases as well.
        EXPECT_EQ(texts, row.errors);
        window.open = false;
    });
}

INSTANTIATE_TEST_SUITE_P(Series, InvoiceSeriesCheck, testing::ValuesIn(seriesCheckRows),
                         [](const testing::TestParamInfo<SeriesCheckRow> &info) {
                             return std::string(info.param.name);
                         });
