/*
 * Runs the error checks of an invoice header against a table of faulty headers and compares the
 * complete list of messages with the expected one. A correct header is first stored through SQL
 * and made current in the table of its side. The case's values are then typed over it and the
 * check reads them from the open edit, so nothing faulty is ever stored. Two further tests narrow
 * the check to one field and drive a real save into its refusal. They work inside a company opened
 * by inCompany, and the table has to be refreshed after SQL before it can find the row.
 */
#include "tests/support/StockProgram.h"
#include "tests/support/TypedPastChecks.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderChecks.h"

#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <map>

namespace {

using HeaderValues = std::map<std::string, QVariant>;

struct HeaderCheckRow
{
    const char *name;
    bool received;
    HeaderValues header; // typed over a complete domestic invoice "F" without a VAT date
    QStringList errors;
    const char *field; // the field the first error concerns; null for none
};

// GoogleTest finds this overload through the row's namespace and prints the name of a failed case
// instead of its raw bytes, so it has to stay in the same namespace as the struct.
void PrintTo(const HeaderCheckRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceHeaderChecks : public StockProgram, public testing::WithParamInterface<HeaderCheckRow>
{
};

// The same day the stored header carries in KdyUskutUP, so a case that adds a VAT date brings in
// no second date.
const QVariant kHeaderVatDate = QDate(2026, 3, 2);

// Each case lists all the errors in the order the check reports them, so an extra message fails it
// as much as a missing one. The field belongs to the first error only: VatDateWithoutVatType
// expects two texts, yet names just TypDPH. An empty error list also means that the check has to
// return false.
const HeaderCheckRow headerCheckRows[] = {
    {"AValidReceivedInvoice", true, {}, {}, nullptr},
    {"AValidIssuedInvoice", false, {}, {}, nullptr},
    {"LettersInTheVariableSymbol", false, {{"VarSym", "12A"}},
     {"Chybný nenumerický znak. Zadejte pouze číslice (0..9)."}, "VarSym"},
    {"LettersInTheConstantSymbol", true, {{"KonSym", "03x8"}},
     {"Chybný nenumerický znak. Zadejte pouze číslice (0..9)."}, "KonSym"},
    {"AdvanceOnAnAdvanceInvoice", true, {{"TypDokladu", "Z"}, {"ZalohyVlastni", 100}},
     {"Zálohová faktura nesmí mít vyplněno pole záloha. Vyprázdněte pole záloha"}, "ZalohyVlastni"},
    {"ReceivedIncomingPayment", true, {{"SmerPlatby", "P"}},
     {"V dokladu lze použít pouze směr platby výdej. Změňte druh účtování"}, "Druh"},
    {"IssuedOutgoingPayment", false, {{"SmerPlatby", "V"}},
     {"V dokladu lze použít pouze směr platby příjem. Změňte druh účtování"}, "Druh"},
    {"UnknownDocumentType", false, {{"TypDokladu", "X"}},
     {"Chybný typ dokladu X (seznam možných hodnot zobrazíte klávesou F12)."}, "TypDokladu"},
    {"UnknownKind", true, {{"Druh", "XX"}},
     {"Chybný druh účtování XX. Opravte druh nebo jej doplňte do seznamu druhů."}, "Druh"},
    {"UnknownCurrency", false, {{"Mena", "QQQ"}},
     {"Měna QQQ není v seznamu měn. Opravte měnu nebo ji doplňte do seznamu měn."}, "Mena"},
    {"ReceivedCreditNoteWithAPositiveTotal", true, {{"TypDokladu", "D"}, {"CelkemVlastni", 100}},
     {"Kladná částka u dobropisu. U typu dokladu D (dobropis) zadejte částku i údaje DPH záporně."},
     "CelkemVlastni"},
    {"ReceivedWithoutKindOfSupply", true, {{"TypPlneni", ""}}, {"Typ dokladu může být pouze T, E, M"}, "TypPlneni"},
    {"UnknownVatType", true, {{"TypDPH", "XX"}},
     {"Typ DPH XX není v seznamu typů DPH. Opravte typ DPH nebo jej doplňte do seznamu typů DPH."}, "TypDPH"},
    {"VatDateWithoutVatType", false, {{"DatumDPH", kHeaderVatDate}},
     {"Zadané datum DPH a nevyplněný typ DPH. Zadejte typ DPH (seznam možných hodnot zobrazíte klávesou F12).",
      "Typ DPH neodpovídá zadanému druhu (resp. typ plnění neodpovídá směru platby). Uveďte typ DPH do souladu s "
      "druhem (resp. směrem platby)- u příjmu má být uskutečněné plnění, u výdeje přijaté plnění nebo vrácení daně "
      "cizincům."},
     "TypDPH"},
    {"ImportFromOutsideTheEuWithAVatDate", true, {{"TypPlneni", "M"}, {"DatumDPH", kHeaderVatDate}, {"TypDPH", "P"}},
     {"Na dokladu, který je dovozem mimo státy EU, nelze zadat datum DPH. Zrušte datum DPH."}, "DatumDPH"},
    {"ProformaIncludedInVat", false, {{"TypDokladu", "P"}, {"ZpracovatDPH", true}},
     {"Proforma faktura se nesmí zahrnout do zpracování. Změňte příznak zahrnout do zpracování."}, "ZpracovatDPH"},
    {"ReceivedStockDocumentThatDoesNotExist", true, {{"DokladSkladu", "PR0099"}, {"CelkemOdepsat", 100}},
     {"Zadaný doklad neexistuje ve skladových operacích. Vymažte jej nebo zadejte existující."}, "DokladSkladu"},
    {"ReceivedVatWithoutAVatDate", true, {{"ZaklDPHz", 100}, {"DPHz", 21}},
     {"Nezadané datum DPH a vyplněné informace o DPH. U zdanitelného plnění doplňte datum DPH, u nezdanitelného "
      "plnění smažte informace o DPH."},
     "DatumDPH"},
    {"ReceivedWithASupplyMadeVatType", true, {{"DatumDPH", kHeaderVatDate}, {"TypDPH", "U"}},
     {"Typ DPH neodpovídá zadanému druhu (resp. typ plnění neodpovídá směru platby). Uveďte typ DPH do souladu s "
      "druhem (resp. směrem platby)- u příjmu má být uskutečněné plnění, u výdeje přijaté plnění nebo vrácení daně "
      "cizincům."},
     "TypDPH"},
    {"IssuedToAnEuPayerAtARate", false,
     {{"DatumDPH", kHeaderVatDate}, {"TypDPH", "UE"}, {"FirmaDIC", "DE123456789"}, {"ZaklDPHz", 100}},
     {"Částka na dokladu do EU pro plátce daně musí být v noulové sazbě DPH"}, "TypDPH"},
};

// A complete stored header of the side, with a kind of its own, current in its table.
TFTable &storedHeader(TdmS &dm, bool received)
{
    // The header below uses the kind ZB. Without this row it would name a kind that is not in the
    // list, the very error the case UnknownKind provokes with XX.
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh) VALUES (?)"), {QStringLiteral("ZB")});
    const QString headers = received ? QStringLiteral("SPFH") : QStringLiteral("SVFH");
    // The table name goes in through arg, since a placeholder can stand only for a value. The
    // payment direction follows the side, V for received and P for issued; the opposite one is an
    // error of its own in the cases.
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, DokladS, TypDokladu, Mena, Druh, "
                                     "KdyUskutUP, SmerPlatby, TypPlneni, SazbaDPHz, SazbaDPHs, ZpusobUctovani, "
                                     "PocetPolozek) VALUES ('FA', '1', 'FA1', 'F', ?, 'ZB', ?, ?, 'T', 21, 12, 'N', 0)")
                          .arg(headers),
                      {GetFirmaMena(dm), QDate(2026, 3, 2), received ? QStringLiteral("V") : QStringLiteral("P")});
    TFTable &h = received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
    // The row was inserted behind the table's back, so the table has to read again before Locate
    // can find it.
    h.Refresh();
    // An ASSERT cannot be used here, because it returns without a value and this function has to
    // return the table.
    EXPECT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
    return h;
}

} // namespace

TEST_P(InvoiceHeaderChecks, ListTheirErrors)
{
    const HeaderCheckRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TFTable &h = storedHeader(dm, row.received);
        h.Edit();
        // Typed as a program writes, past the fields' own checks.
        TypedPastChecks(h, [&] {
            // The map hands out the fields in alphabetical order, not in the order written in the
            // row: for IssuedToAnEuPayerAtARate that is DatumDPH, FirmaDIC, TypDPH, ZaklDPHz. A
            // reaction to a later field may therefore overwrite an earlier one, which the second
            // pass puts right.
            for (const auto &[name, value] : row.header)
                h.FieldByName(QString::fromStdString(name))->SetValue(value);
            // The field reactions may fill others; the row's values are what is checked.
            for (const auto &[name, value] : row.header)
                h.FieldByName(QString::fromStdString(name))->SetValue(value);
        });

        const TInvoiceSide side = row.received ? TInvoiceSide::Received : TInvoiceSide::Issued;
        TCheckList errors;
        // No single field is given and all checks are asked for, so the whole header is judged.
        // The result has to agree with the list: true exactly when errors are expected.
        EXPECT_EQ(CheckInvoiceHeaderErrors(dm, side, errors, nullptr, true), !row.errors.isEmpty());
        QStringList texts;
        for (const TCheckEntry &e : errors)
            texts << e.Text;
        EXPECT_EQ(texts, row.errors);
        // The emptiness test keeps at(0) from reading an empty list when the comparison above has
        // already failed.
        if (row.field && !errors.isEmpty()) {
            // Compares pointers, so the entry has to refer to the field object of this very table
            // and not just to a field of the same name.
            EXPECT_EQ(errors.at(0).Field, h.FieldByName(QLatin1String(row.field)));
        }
        // Drops the typed values; the stored header stays as storedHeader wrote it.
        h.Cancel();
    });
}

// The row names become parts of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, InvoiceHeaderChecks, testing::ValuesIn(headerCheckRows),
                         [](const testing::TestParamInfo<HeaderCheckRow> &info) {
                             return std::string(info.param.name);
                         });

// A field's own check looks only at that field; the issued credit note's total is asked whatever the
// field, and without AllChecks only the VAT checks run.
TEST_F(StockProgram, AnInvoiceHeaderFieldCheckLooksOnlyAtItsField)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TFTable &h = storedHeader(dm, false);
        h.Edit();
        // Three faults are typed at once: letters in the symbol, a currency that is not listed,
        // and a credit note with a positive total of 100. The check of VarSym may report only the
        // first and the last, so the currency proves the narrowing.
        h.FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("12A"));
        h.FieldByName(QStringLiteral("Mena"))->SetAsString(QStringLiteral("QQQ"));
        h.FieldByName(QStringLiteral("TypDokladu"))->SetAsString(QStringLiteral("D"));
        h.FieldByName(QStringLiteral("CelkemVlastni"))->SetAsFloat(100);
        TCheckList errors;
        EXPECT_TRUE(CheckInvoiceHeaderErrors(dm, TInvoiceSide::Issued, errors,
                                             h.FieldByName(QStringLiteral("VarSym")), true));
        // Stops here on a wrong count, because the next lines index both entries.
        ASSERT_EQ(errors.size(), 2) << "the variable symbol, and the credit note's total that every field asks";
        EXPECT_EQ(errors.at(0).Field, h.FieldByName(QStringLiteral("VarSym")));
        EXPECT_EQ(errors.at(1).Field, h.FieldByName(QStringLiteral("CelkemVlastni")));
        // The list is used again, so the entries of the first call must not stay in it.
        errors.clear();
        // The header still holds all three faults, but none of them belongs to the VAT checks, so
        // the answer is false.
        EXPECT_FALSE(CheckInvoiceHeaderErrors(dm, TInvoiceSide::Issued, errors, nullptr, false));
        h.Cancel();
    });
}

// A header with errors is not saved: the discrepancy window lists them and the stored header stays.
TEST_F(StockProgram, AnInvoiceHeaderWithErrorsIsNotSaved)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        QStringList shown;
        // Stands in for the window and collects its lines. It holds a reference to the local list,
        // so it has to be removed before the list goes out of scope.
        TNesrovnalostiServices::Window = [&shown](TNesrovnalostiModel &model) {
            for (int row = 0; row < model.rowCount(); ++row)
                shown << model.Entry(row).Text;
            return TNesrovnalostiAnswer{};
        };
        TNesrovnalostiServices::FocusField = [](TField &) {};
        TFTable &h = storedHeader(dm, true);
        // Switches the save question off, so that the refusal below can come only from the checks.
        dm.SetConfirmUsr(false, false);
        h.Edit();
        h.FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("12A"));
        EXPECT_THROW(h.Post(), EAbort);
        EXPECT_EQ(shown, QStringList{QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).")});
        // Reads the database rather than the field, which still holds the typed text. The header
        // was inserted without a symbol, so an empty value shows that nothing was written.
        EXPECT_TRUE(dm.dbS()->SelectValue(QStringLiteral("SELECT VarSym FROM SPFH")).toString().isEmpty());
        // The refused save leaves the table in edit, and this ends it.
        h.Cancel();
        // The hooks are static and would otherwise outlive this test with its captured list.
        TNesrovnalostiServices::Window.Reset();
        TNesrovnalostiServices::FocusField.Reset();
    });
}
