/*
 * Covers the warnings of an invoice header, which the user may override, and how a save treats
 * them. One table of cases stores a header that draws no warning, changes some of its columns
 * through SQL and compares the list the check returns. A second one types the values into an open
 * edit, saves, and answers the discrepancy window with "Ignorovat" or "Opravit". The last test
 * saves in an unattended run, where no answer is scripted. Because the starting header is quiet,
 * each expected message can be traced to the values its case changes.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderChecks.h"

#include "ledger/DataModL.h"

#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TypedPastChecks.h"

#include <map>

namespace {

using WarningValues = std::map<std::string, QVariant>;

struct HeaderWarningRow
{
    // Ends up in the test's name through the generator at the instantiation, so it can hold only
    // letters, digits and underscores.
    const char *name;
    bool received;
    WarningValues header; // typed over a complete domestic invoice "F" that draws no warning
    QStringList warnings;
    const char *field; // the field the first warning concerns; null for none
};

void PrintTo(const HeaderWarningRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceHeaderWarnings : public StockProgram, public testing::WithParamInterface<HeaderWarningRow>
{
};

const QVariant kWarnedVatDate = QDate(2026, 3, 2);

// Expected in both directions of the mismatch: the flag without a date is reported on
// ZpracovatDPH, the date without the flag on DatumDPH.
const QString kVatFlag = QStringLiteral("Příznak \"Zahrnout do zpracování DPH\" neodpovídá nastavení data DPH. U "
                                        "zdanitelných plnění příznak nastavte, u záznamů bez DPH zrušte.");
// The rule weights the digits from the right by 1, 2, 4, 8, 5, 10, 9, 7, 3, 6 and wants a sum
// divisible by 11. Account 124 gives 4 + 4 + 4 = 12 and fails. In 19-2000145399 the prefix gives 9
// + 2 = 11 and the number 121, so both pass. In 1-0000000050 the parts give 1 and 10 and both
// fail, while the digits run together give 10 + 1 = 11 and would pass.
const QString kModulo11 =
    QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.");
// For a received invoice with base 100, VAT 21 and total 200 the parts add up to 121, so the total
// is questioned.
const QString kTotal = QStringLiteral("Celková částka neodpovídá součtu základů daně, DPH a nezdanitelného plnění. "
                                      "Zkontrolujte zda chcete záznam takto ponechat.");

// Several cases sit right beside a limit. From a VAT date of 2 March, the 17th is fifteen days
// later and stays quiet, while the 18th is sixteen and warns. The issued total of 171 is quiet
// because 100 + 21 + 50 matches it. In VatNotMatchingItsBase the total of 130 agrees with 100 +
// 30, so only the tax itself, 30 instead of 21, is reported. Cases with a VAT date also switch the
// kind to ZV and set a VAT type, or those would not agree with the date.
const HeaderWarningRow headerWarningRows[] = {
    {"AReceivedInvoiceWithoutWarnings", true, {}, {}, nullptr},
    {"AnIssuedInvoiceWithoutWarnings", false, {}, {}, nullptr},
    {"ReceivedWithoutVariableSymbol", true, {{"VarSym", ""}},
     {"Není vyplněn variabilní symbol. Doplňte variabilní symbol."}, "VarSym"},
    {"IssuedSixteenDaysAfterTheVatDate", false,
     {{"DatumDPH", kWarnedVatDate}, {"Druh", "ZV"}, {"ZpracovatDPH", true}, {"TypDPH", "U"}, {"KdyVyhotUD", QDate(2026, 3, 18)}},
     {"Okamžik vystavení dokladu je později než 15 dnů od data zdanitelného plnění DPH."}, "KdyVyhotUD"},
    {"IssuedFifteenDaysAfterTheVatDate", false,
     {{"DatumDPH", kWarnedVatDate}, {"Druh", "ZV"}, {"ZpracovatDPH", true}, {"TypDPH", "U"}, {"KdyVyhotUD", QDate(2026, 3, 17)}}, {},
     nullptr},
    {"UnknownCostCentre", true, {{"Stredisko", "S9"}},
     {"Středisko S9 není v seznamu středisek. Opravte středisko nebo jej doplňte do seznamu."}, "Stredisko"},
    {"UnknownPerformance", false, {{"Vykon", "V9"}},
     {"Výkon V9 není v seznamu výkonů. Opravte výkon nebo jej doplňte do seznamu."}, "Vykon"},
    {"UnknownJob", true, {{"Zakazka", "Z9"}},
     {"Zakázka Z9 není v seznamu zakázek. Opravte zakázku nebo ji doplňte do seznamu."}, "Zakazka"},
    {"UnknownBankCode", false, {{"ZpusobUhrady", "B"}, {"BaUcet", "19-2000145399"}, {"KodBanky", "9999"}},
     {"Zadaný kód banky 9999 neexistuje v číselníku bank. Opravte kód banky"}, "KodBanky"},
    {"ReceivedAccountFailingModulo11", true, {{"BaUcet", "124"}, {"KodBanky", "0800"}}, {kModulo11}, "BaUcet"},
    // Run together the digits pass; the prefix and the number fail each on its own.
    {"ReceivedAccountWhosePartsFailModulo11", true, {{"BaUcet", "1-0000000050"}, {"KodBanky", "0800"}},
     {kModulo11}, "BaUcet"},
    {"IssuedAccountWithTheBankCode", false,
     {{"ZpusobUhrady", "B"}, {"BaUcet", "19-2000145399/0800"}, {"KodBanky", "0800"}},
     {kModulo11, "Nepovolený znak (/) v čísle účtu. Odtraňte lomítko z čísla účtu, kód banky zadejte do "
                 "samostatného údaje."},
     "BaUcet"},
    {"IssuedValidAccount", false, {{"ZpusobUhrady", "B"}, {"BaUcet", "19-2000145399"}, {"KodBanky", "0800"}}, {},
     nullptr},
    {"CancelledInvoicePostedAutomatically", true, {{"ZpusobUctovani", "A"}, {"Stornovano", true}},
     {"Stornovaný doklad nemůže být automaticky zaúčtován. Změňte způsob účtování."}, "ZpusobUctovani"},
    {"ReceivedRateNotInForce", true,
     {{"DatumDPH", kWarnedVatDate}, {"Druh", "ZV"}, {"ZpracovatDPH", true}, {"TypDPH", "P"}, {"SazbaDPHz", 20}},
     {"V aktuálním období je platná základní sazba 21"}, "SazbaDPHz"},
    {"VatFlagWithoutAVatDate", true, {{"ZpracovatDPH", true}}, {kVatFlag}, "ZpracovatDPH"},
    {"ProformaWithTheVatFlagIsNotJudged", true, {{"ZpracovatDPH", true}, {"TypDokladu", "P"}}, {}, nullptr},
    {"VatDateWithoutTheVatFlag", false, {{"DatumDPH", kWarnedVatDate}, {"Druh", "ZV"}, {"TypDPH", "U"}}, {kVatFlag}, "DatumDPH"},
    {"ReceivedTotalBesideTheVatTable", true,
     {{"DatumDPH", kWarnedVatDate}, {"Druh", "ZV"}, {"ZpracovatDPH", true}, {"TypDPH", "P"}, {"ZaklDPHz", 100}, {"DPHz", 21},
      {"CelkemVlastni", 200}},
     {kTotal}, "CelkemVlastni"},
    // The items without a VAT mark are part of an issued invoice's total too.
    {"IssuedTotalWithItemsWithoutAVatMark", false,
     {{"DatumDPH", kWarnedVatDate}, {"Druh", "ZV"}, {"ZpracovatDPH", true}, {"TypDPH", "U"}, {"ZaklDPHz", 100}, {"DPHz", 21},
      {"CelkemBezOzn", 50}, {"CelkemVlastni", 171}},
     {}, nullptr},
    {"IssuedTotalBesideTheVatTable", false,
     {{"DatumDPH", kWarnedVatDate}, {"Druh", "ZV"}, {"ZpracovatDPH", true}, {"TypDPH", "U"}, {"ZaklDPHz", 100}, {"DPHz", 21},
      {"CelkemVlastni", 150}},
     {kTotal}, "CelkemVlastni"},
    {"VatNotMatchingItsBase", true,
     {{"DatumDPH", kWarnedVatDate}, {"Druh", "ZV"}, {"ZpracovatDPH", true}, {"TypDPH", "P"}, {"ZaklDPHz", 100}, {"DPHz", 30},
      {"CelkemVlastni", 130}},
     {"Daň neodpovídá základu daně v sazbě 21% (větší rozdíl, než jaký vzniká výpočtem z ceny s daní a "
      "zaokrouhlením)."},
     "DPHz"},
    {"IssuedWithoutABankAccount", false, {{"ZpusobUhrady", "B"}},
     {"Není vypněn bankovní účet. Zadejte bankovní účet. Uveďte hlavní bankovní účet v nastavení firmy."},
     "BaUcet"},
    {"IssuedUnknownPaymentMethod", false, {{"ZpusobUhrady", "X"}, {"BaUcet", "19-2000145399"}, {"KodBanky", "0800"}},
     {"Způsob úhrady by měl obsahovat pouze N, H, B, P, D, Z, O, K, J. Zadejte správnou hodnotu."},
     "ZpusobUhrady"},
    {"SummaryDocumentInPricesWithVat", false, {{"SouhrnyDoklad", true}, {"CenySDPH", true}},
     {"Souhrnný doklad se vyplnuje v cenách bez DPH"}, "SouhrnyDoklad"},
};

// A stored header of the side that draws neither errors nor warnings: a domestic invoice "F" without a VAT
// date, paid in cash, with its variable symbol, and then the values given stored over it (as a program
// writes them, without the fields' reactions); current in its table.
TFTable &quietHeader(TdmS &dm, bool received, const WarningValues &values = {})
{
    // A kind for documents without VAT, and one for those with it.
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh) VALUES (?)"), {QStringLiteral("ZB")});
    // The kind's VAT type follows the side, P for received and U for issued, and the cases that
    // use ZV type the same letter into the header's TypDPH.
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, TypDPH) VALUES (?, ?)"),
                      {QStringLiteral("ZV"), received ? QStringLiteral("P") : QStringLiteral("U")});
    // The later statements go straight to this table, so it has to be the one behind the data set
    // chosen by the same flag below.
    const QString headers = received ? QStringLiteral("SPFH") : QStringLiteral("SVFH");
    // The placeholders are filled by position: currency, the two dates, the payment direction and
    // then the four flags. Flags and amounts are written as false and 0 instead of being left out,
    // so the checks meet real values and not nulls. Both dates are the same day, which keeps the
    // fifteen-day warning quiet.
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, DokladS, TypDokladu, Mena, Druh, "
                                     "KdyUskutUP, KdyVyhotUD, SmerPlatby, TypPlneni, SazbaDPHz, SazbaDPHs, "
                                     "ZpusobUctovani, ZpusobUhrady, VarSym, ZpracovatDPH, Stornovano, "
                                     "SouhrnyDoklad, CenySDPH, PocetPolozek, ZaklDPHz, DPHz, ZaklDPHs, DPHs, "
                                     "BezDane) "
                                     "VALUES ('FA', '1', 'FA1', 'F', ?, 'ZB', ?, ?, ?, 'T', 21, 12, 'N', 'H', "
                                     "'2601', ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)")
                          .arg(headers),
                      {GetFirmaMena(dm), QDate(2026, 3, 2), QDate(2026, 3, 2),
                       received ? QStringLiteral("V") : QStringLiteral("P"), false, false, false, false});
    // Column names cannot be bound, so they are put into the text and only the value is a
    // parameter. There is no WHERE: the statement relies on this header being the only one in its
    // table.
    for (const auto &[name, value] : values)
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET %2 = ?").arg(headers, QString::fromStdString(name)), {value});
    TFTable &h = received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
    // Has to come after the updates, or the table would go on showing the header without the
    // case's values.
    h.Refresh();
    EXPECT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
    return h;
}

// Types the values as a program does, past the fields' own checks.
void typeValues(TFTable &h, const WarningValues &values)
{
    TypedPastChecks(h, [&] {
        // One pass would let a reaction to a later field, in the map's alphabetical order, replace
        // a value set before it.
        for (int pass = 0; pass < 2; ++pass) // the field reactions may fill others; the values are what counts
            for (const auto &[name, value] : values)
                h.FieldByName(QString::fromStdString(name))->SetValue(value);
    });
}

// Keeps the order of the entries, so a comparison with the expected list also checks the order of
// the messages.
QStringList textsOf(const TCheckList &list)
{
    QStringList texts;
    for (const TCheckEntry &e : list)
        texts << e.Text;
    return texts;
}

} // namespace

TEST_P(InvoiceHeaderWarnings, ListThem)
{
    const HeaderWarningRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The values are already stored when the check runs and the table is only browsing, so no
        // field reaction can alter them.
        TFTable &h = quietHeader(dm, row.received, row.header);
        const TInvoiceSide side = row.received ? TInvoiceSide::Received : TInvoiceSide::Issued;
        TCheckList warnings;
        // The return value has to say the same as the list: true exactly when there is at least
        // one warning.
        EXPECT_EQ(CheckInvoiceHeaderWarnings(dm, side, warnings, nullptr, true), !row.warnings.isEmpty());
        EXPECT_EQ(textsOf(warnings), row.warnings);
        // A pointer comparison, so the warning has to point into the table that the user would
        // have open.
        if (row.field && !warnings.isEmpty())
            EXPECT_EQ(warnings.at(0).Field, h.FieldByName(QLatin1String(row.field)));
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceHeaderWarnings, testing::ValuesIn(headerWarningRows),
                         [](const testing::TestParamInfo<HeaderWarningRow> &info) {
                             return std::string(info.param.name);
                         });

// A header with an error is not saved and its warnings are not asked; without errors the warnings are
// offered: "Ignorovat" saves the header, "Opravit" on a warning keeps it in edit with nothing stored.
struct WarnedSaveRow
{
    // The first two cases type the same values and differ only in the answer, so the answer alone
    // decides between saving and staying in edit.
    const char *name;
    WarningValues header;
    // What the scripted window returns. Ok stands for "Opravit", with the number of the chosen
    // line counted from 0; the cases that do not correct anything give false and -1.
    TNesrovnalostiAnswer answer;
    QStringList shown;
    // Whether the Post has to succeed; it also decides which Text is expected in the database
    // afterwards.
    bool saved;
};

void PrintTo(const WarnedSaveRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceHeaderWarnedSave : public StockProgram, public testing::WithParamInterface<WarnedSaveRow>
{
};

// Text is changed in each case only as a trace of the save, since no message concerns it. In
// AnErrorHidesTheWarnings the missing symbol would warn as well, but only the error of KonSym may
// be listed, and the answer that ignores does not get the header saved.
const WarnedSaveRow warnedSaveRows[] = {
    {"IgnorovatSavesTheHeader", {{"VarSym", ""}, {"Text", "změněno"}}, TNesrovnalostiAnswer{false, -1},
     {"Není vyplněn variabilní symbol. Doplňte variabilní symbol."}, true},
    {"OpravitKeepsTheHeaderInEdit", {{"VarSym", ""}, {"Text", "změněno"}}, TNesrovnalostiAnswer{true, 0},
     {"Není vyplněn variabilní symbol. Doplňte variabilní symbol."}, false},
    {"AnErrorHidesTheWarnings", {{"VarSym", ""}, {"KonSym", "03x8"}, {"Text", "změněno"}},
     TNesrovnalostiAnswer{false, -1}, {"Chybný nenumerický znak. Zadejte pouze číslice (0..9)."}, false},
};

TEST_P(InvoiceHeaderWarnedSave, FollowsTheAnswer)
{
    const WarnedSaveRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // One list for each opening of the window, so the test can tell one window with all lines
        // from several windows.
        std::vector<QStringList> shown;
        TNesrovnalostiServices::Window = [&](TNesrovnalostiModel &model) {
            QStringList lines;
            for (int i = 0; i < model.rowCount(); ++i)
                lines << model.Entry(i).Text;
            shown.push_back(lines);
            return row.answer;
        };
        TField *focused = nullptr;
        // Remembers which field the program wants to show to the user. It stays null unless a line
        // is chosen for correction.
        TNesrovnalostiServices::FocusField = [&focused](TField &f) { focused = &f; };
        dm.SetConfirmUsr(false, false);
        // Stored without the case's values, which are typed below, so the database keeps the quiet
        // header until the save succeeds.
        TFTable &h = quietHeader(dm, true);
        h.Edit();
        typeValues(h, row.header);
        if (row.saved) {
            h.Post();
            EXPECT_EQ(h.State(), dsBrowse);
        } else {
            EXPECT_THROW(h.Post(), EAbort);
            // After a refusal the user goes on in the same edit with the typed values still there.
            EXPECT_EQ(h.State(), dsEdit);
        }
        // Exactly one window: errors and warnings must not follow each other in the same save.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.at(0), row.shown);
        if (row.answer.Ok)
            EXPECT_EQ(focused, h.FieldByName(QStringLiteral("VarSym")));
        // Asks the database, as the field would show the typed text even after a refusal. The
        // stored header has no Text, and an empty string compares equal to the null one expected
        // here.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT Text FROM SPFH")).toString(),
                  row.saved ? QStringLiteral("změněno") : QString());
        // Only the refused cases are still in edit; the saved one has nothing to cancel.
        if (h.State() != dsBrowse)
            h.Cancel();
        // Both hooks refer to locals of this lambda and must not be called once it has ended.
        TNesrovnalostiServices::Window.Reset();
        TNesrovnalostiServices::FocusField.Reset();
    });
}

INSTANTIATE_TEST_SUITE_P(Answers, InvoiceHeaderWarnedSave, testing::ValuesIn(warnedSaveRows),
                         [](const testing::TestParamInfo<WarnedSaveRow> &info) {
                             return std::string(info.param.name);
                         });

// A run nobody watches (an import) saves a header its warnings would ask about, and keeps no error.
TEST_F(StockProgram, AnUnattendedSaveTakesAnInvoiceHeaderWithWarnings)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.SetConfirmUsr(false, false);
        TFTable &h = quietHeader(dm, true);
        // Has to exist before the save, which it puts into the unattended mode, and is asked for
        // its errors at the end. No window is scripted, so the header must be stored without a
        // question.
        TUnattendedChecks unattended;
        h.Edit();
        typeValues(h, {{"VarSym", ""}, {"Text", "z importu"}});
        h.Post();
        // The changed text shows that the header was really written, not just that Post returned
        // quietly.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT Text FROM SPFH")).toString(), QStringLiteral("z importu"));
        // The missing symbol is only a warning, so it must not appear among the errors kept for
        // the run.
        EXPECT_TRUE(unattended.Take().isEmpty());
    });
}
