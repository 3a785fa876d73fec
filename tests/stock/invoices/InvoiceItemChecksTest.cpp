/*
 * Runs the error and warning checks of invoice items against a header stored in the database and
 * an item that is typed but never posted. A table of rows gives the side, the header's and the
 * item's values and the exact messages expected, and one parameterized test plays each row. The
 * header has to be stored, re-read and located before the item is appended, because the checks
 * receive only the data module and the side and so find both records through it. A separate test
 * passes a single field to the error check and shows how that narrows the result.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceItemChecks.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <map>

namespace {

using FieldValues = std::map<std::string, QVariant>;

struct ItemCheckRow
{
    const char *name;
    // Picks the header table, the pair of datasets and the side passed to the checks, so one row
    // exercises one side only.
    bool received;
    FieldValues header; // values of the stored header, over a domestic invoice "F" without a VAT date
    FieldValues item;   // values typed into a new item
    // Compared whole and in order; an empty list also means that the error check must return
    // false.
    QStringList errors;
    QStringList warnings;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
// failure instead of the bytes of the struct.
void PrintTo(const ItemCheckRow &row, std::ostream *os)
{
    *os << row.name;
}

// StockProgram already is a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class InvoiceItemChecks : public StockProgram, public testing::WithParamInterface<ItemCheckRow>
{
};

// Has to stand before the table, which copies it while the file's constants are initialized in
// order. Rows that leave it out keep DatumDPH null and so test an invoice without VAT.
const QVariant kVatDate = QDate(2026, 3, 2);

// Most rows break one rule and expect one text. For example, the header is stored with the rates
// 21 and 12, so an item rate of 15 matches neither and the message lists 21, 12 and 0. Two rows
// share quantity 0 and price 10: the plain invoice "F" gets a warning, the credit note "D" gets
// none.
const ItemCheckRow itemCheckRows[] = {
    {"ReceivedCreditNoteWithPositiveQuantity", true, {{"TypDokladu", "D"}}, {{"Mnozstvi", 2}, {"JednCena", 10}},
     {"Kladné množství u položky dobropisu. U typu dokladu D (dobropis) zadejte záporně množství."}, {}},
    {"IssuedZeroQuantityWithAPrice", false, {}, {{"Mnozstvi", 0}, {"JednCena", 10}}, {},
     {"Zadané množství je menší nebo rovné nule. Zkontrolujte, zda má mít položka nulové nebo záporné množství."}},
    {"CreditNoteZeroQuantityIsNoWarning", false, {{"TypDokladu", "D"}}, {{"Mnozstvi", 0}, {"JednCena", 10}}, {}, {}},
    {"ReceivedRateNotInTheHeader", true, {{"DatumDPH", kVatDate}, {"TypDPH", "P"}},
     {{"JednCena", 10}, {"SazbaDPH", 15}, {"TypDPH", "P"}},
     {"Sazba DPH není v hlavičce dokladu. Sazba DPH může být pouze 21, 12,  0 "}, {}},
    {"ReceivedRateWithoutVatDate", true, {}, {{"JednCena", 10}, {"SazbaDPH", 21}},
     {"U nezdanitelných plnění nesmí být vyplněna zkratka DPH. Zrušte zkratku DPH"}, {}},
    {"IssuedVatTypeWithoutVatDate", false, {}, {{"JednCena", 10}, {"TypDPH", "U"}},
     {"Zadaný typ DPH u položky, která neobsahuje DPH. Zrušte typ DPH"}, {}},
    {"IssuedRateWithoutVatType", false, {{"DatumDPH", kVatDate}}, {{"JednCena", 10}, {"SazbaDPH", 21}},
     {"Není zadáný typ DPH u položky. Zadejte typ DPH"}, {}},
    {"UnknownVatType", false, {{"DatumDPH", kVatDate}, {"TypDPH", "U"}},
     {{"JednCena", 10}, {"SazbaDPH", 21}, {"TypDPH", "XX"}},
     {"Zadaný typ DPH neexistuje v seznamu typů DPH. Změňte typ DPH"}, {}},
    {"ReceivedEuItemOnADomesticHeader", true, {{"DatumDPH", kVatDate}, {"TypDPH", "P"}},
     {{"JednCena", 10}, {"SazbaDPH", 21}, {"TypDPH", "PE"}},
     {"Typ DPH musí být také z EU jako typ DPH v hlavičce dokladu"}, {}},
    {"IssuedEuItemOnADomesticHeader", false, {{"DatumDPH", kVatDate}, {"TypDPH", "U"}},
     {{"JednCena", 10}, {"SazbaDPH", 21}, {"TypDPH", "UE"}},
     {"Typ DPH musí být také do EU jako typ DPH v hlavičce dokladu"}, {}},
    {"IssuedRateToAnEuPayer", false, {{"DatumDPH", kVatDate}, {"TypDPH", "UE"}, {"FirmaDIC", "DE123456789"}},
     {{"JednCena", 10}, {"SazbaDPH", 21}, {"TypDPH", "UE"}},
     {"Sazba daně na dokladu do EU pro plátce daně musí být 0 nebo nezadána"}, {}},
    {"AdvanceOnAnAdvanceInvoice", true, {{"TypDokladu", "Z"}}, {{"JednCena", 10}, {"Zaloha", true}},
     {"U zálohové faktury nesmí být zadána položka zálohy. Zrušte zatržení pole záloha"}, {}},
    {"ItemNotInThePriceList", false, {}, {{"JednCena", 10}, {"Sklad", "HL"}, {"PolozkaSkladu", "NIC"}},
     {"Položka není v ceníku nebo neexistuje sklad . Opravte položku, sklad nebo zadejte položku do ceníku."}, {}},
    {"ReceivedUnknownKind", true, {}, {{"JednCena", 10}, {"Druh", "XX"}},
     {"Chybný druh účtování XX. Opravte druh nebo jej doplňte do seznamu druhů."}, {}},
    {"IssuedUnknownKind", false, {}, {{"JednCena", 10}, {"Druh", "XX"}},
     {"Zadaný druh neexistuje v seznamu druhů účtování. Změňte druh účtování."}, {}},
    {"AValidItem", false, {{"DatumDPH", kVatDate}, {"TypDPH", "U"}},
     {{"JednCena", 10}, {"SazbaDPH", 21}, {"TypDPH", "U"}}, {}, {}},
};

} // namespace

TEST_P(InvoiceItemChecks, ListTheirMessages)
{
    const ItemCheckRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        withoutPostingKinds();
        // The table name is put into the text with arg because a bound parameter can stand only
        // for a value, not for a table or column.
        const QString headers = row.received ? QStringLiteral("SPFH") : QStringLiteral("SVFH");
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, DokladS, TypDokladu, Mena, "
                                         "SazbaDPHz, SazbaDPHs, ZpusobUctovani, PocetPolozek) "
                                         "VALUES ('FA', '1', 'FA1', 'F', ?, 21, 12, 'N', 0)")
                              .arg(headers),
                          {GetFirmaMena(dm)});
        // The update has no WHERE and changes every header in the table, so it suits a setup with
        // this single invoice.
        for (const auto &[name, value] : row.header)
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET %2 = ?").arg(headers, QString::fromStdString(name)),
                              {value});
        TFTable &h = row.received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
        TFTable &items = row.received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
        // The header was written by SQL past the dataset, which has to read it again before Locate
        // can find it.
        h.Refresh();
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
        items.Append();
        // The map iterates by key, not in the order the row is written: JednCena is set before
        // Mnozstvi, SazbaDPH before TypDPH.
        for (const auto &[name, value] : row.item)
            items.FieldByName(QString::fromStdString(name))->SetValue(value);

        const TInvoiceSide side = row.received ? TInvoiceSide::Received : TInvoiceSide::Issued;
        TCheckList errors, warnings;
        // With nullptr for the field the item is checked as a whole; the single-field test below
        // passes a field here.
        EXPECT_EQ(CheckInvoiceItemErrors(dm, side, errors, nullptr, true), !row.errors.isEmpty());
        // Warnings go into their own list, so a message reported with the wrong severity fails
        // both comparisons.
        CheckInvoiceItemWarnings(dm, side, warnings, nullptr);
        QStringList errorTexts, warningTexts;
        for (const TCheckEntry &e : errors)
            errorTexts << e.Text;
        for (const TCheckEntry &e : warnings)
            warningTexts << e.Text;
        EXPECT_EQ(errorTexts, row.errors);
        EXPECT_EQ(warningTexts, row.warnings);
        // The item goes first, then the header, which is cancelled only if it has left browse
        // state.
        items.Cancel();
        if (h.State() != dsBrowse)
            h.Cancel();
    });
}

// The row's name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, InvoiceItemChecks, testing::ValuesIn(itemCheckRows),
                         [](const testing::TestParamInfo<ItemCheckRow> &info) { return std::string(info.param.name); });

// A field's own check looks only at what concerns that field.
TEST_F(StockProgram, AnInvoiceItemFieldCheckLooksOnlyAtItsField)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // Type "D" makes this a credit note, for which the positive quantity typed below is an
        // error.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Mena, "
                                         "ZpusobUctovani, PocetPolozek) VALUES ('FA', '1', 'FA1', 'D', ?, 'N', 0)"),
                          {GetFirmaMena(dm)});
        TFTable &h = *dm.taVydaneFaktH;
        h.Refresh();
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
        TFTable &items = *dm.taVydaneFaktP;
        items.Append();
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(2);
        items.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("XX"));
        TCheckList errors;
        EXPECT_TRUE(CheckInvoiceItemErrors(dm, TInvoiceSide::Issued, errors, items.FieldByName(QStringLiteral("Druh")),
                                           true));
        // Stops here on another count, since at(0) below needs an entry.
        ASSERT_EQ(errors.size(), 2) << "the kind, and the credit note's quantity that every field asks";
        EXPECT_EQ(errors.at(0).Field, items.FieldByName(QStringLiteral("Druh")));
        errors.clear();
        // The item is unchanged, yet with the last argument false the same field check reports no
        // error.
        EXPECT_FALSE(CheckInvoiceItemErrors(dm, TInvoiceSide::Issued, errors,
                                            items.FieldByName(QStringLiteral("Druh")), false));
        items.Cancel();
        if (h.State() != dsBrowse)
            h.Cancel();
    });
}
