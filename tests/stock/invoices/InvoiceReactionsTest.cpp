/*
 * Types values into invoice headers and lines as a user would and checks what the record's other
 * fields become. Many cases are table rows: a record is appended, identified, filled by the row's
 * type function, examined by its check function and cancelled. prepareLists must run first in each
 * company, because the expected values come from the series, partners, rate and settings it
 * writes; tests with stock cards add prepareCard, and storedIssued supplies the saved header that
 * issued lines need. Two tests ask the default functions directly instead of reading fields, and
 * others follow stored invoices through refusals, questions and repricing.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/reactions/InvoiceDefaults.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"
#include "stock/invoices/reactions/InvoiceReactions.h"

#include "ledger/DataModL.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ScriptedMessages.h"

#include <functional>

namespace {

// A save's warnings are closed as with Escape, which lets the save go on.
class InvoiceReactions : public StockProgram
{
protected:
    // The test framework builds a new fixture for each test, so this object exists before the body
    // starts and outlives it. The closed-period test creates a second one locally to see what was
    // shown.
    ShownDiscrepancies warningsIgnored;
};

// The common issue date. The company's 14 days lead from it to 16 March, a partner's 30 days to 1
// April.
const QDate kIssued(2026, 3, 2);

// The lists an invoice reads: series of both agendas (one in euro, one of customs declarations), a
// posting kind, two partners, the company's main bank account, the euro's rate, and the company as a
// VAT payer using foreign currencies with 14 days to pay.
void prepareLists(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    for (const auto &[rada, agenda, typ, mena] :
         std::initializer_list<std::tuple<const char *, const char *, const char *, const char *>>{
             {"FV", "VF", "F", ""}, {"FE", "VF", "F", "EUR"}, {"JC", "VF", "J", ""}, {"FP", "PF", "F", ""}})
    {
        // Each series is deleted before it is inserted, so one already present in the company does
        // not collide with it or keep other settings.
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = ?"), {QString::fromLatin1(rada)});
        // Only FE names a currency; the empty text leaves the other series in the company's own.
        // The account 311000 is what a new header is later expected to take as its debit account.
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, Ucet, PristiCislo) "
                                  "VALUES (?, 'řada', ?, ?, ?, '311000', '1')"),
                   {QString::fromLatin1(rada), QString::fromLatin1(agenda), QString::fromLatin1(typ),
                    QString::fromLatin1(mena)});
    }
    db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY WHERE Druh = 'PR'"));
    db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma IN ('ABC', 'NEPL')"));
    // The VAT type U and the credit account 604000 are what an invoice must show after PR is typed
    // as its kind.
    db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, TypDPH, UcetMD, UcetD, SmerPlatby) "
                              "VALUES ('PR', 'Prodej', 'U', '311000', '604000', 'P')"));
    // The partner's values differ from the company's: 30 days to pay against 14, account 111-222
    // against 555-666, bank code 0100 against 0300. A check can therefore tell which of the two a
    // field was filled from.
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Ulice, PSC, Misto, ICO, DIC, Splatnost, PlatDPH, "
                              "BaUcet, KodBanky, SpecSym) VALUES ('ABC', 'ABC s.r.o.', 'Dlouhá 1', '11000', "
                              "'Praha', '12345678', 'CZ12345678', 30, 1, '111-222', '0100', '77')"));
    // This partner is no VAT payer and has no due days, bank code or identification numbers.
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, PlatDPH, BaUcet) VALUES ('NEPL', 'Neplátce', 0, "
                              "'999')"));
    // The whole table is emptied, not one key, so that the account inserted next is the only one
    // and no other row can be marked as main.
    db.ExecSQL(QStringLiteral("DELETE FROM LFIRMAUC"));
    db.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC (NazevUctu, BaUcet, KodBanky, SpecSym, Hlavni) "
                              "VALUES ('Hlavní', '555-666', '0300', '1', ?)"),
               {true});
    db.ExecSQL(QStringLiteral("DELETE FROM LMENY WHERE Mena = 'EUR'"));
    // The rate is 25 for a quantity of 1, so 100 euro make 2500 in the company's currency.
    db.ExecSQL(QStringLiteral("INSERT INTO LMENY (Mena, Nazev, Kurz, Mnozstvi, EMU) VALUES ('EUR', 'euro', 25, 1, ?)"),
               {false});
    // An UPDATE adds no row, so the company record must already exist.
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET PouzitCiziMeny = ?, SplatnostPohl = 14, PrepMenyPomerem = ?"),
               {true, false});
    // The table rereads what SQL has just changed. The VAT-payer flag is not part of that UPDATE;
    // it is set afterwards on the object that CurrentFirma() returns.
    dm.dmL().taFirma->Refresh();
    CurrentFirma()->PlatDPH = true;
    dm.SetConfirmUsr(false, false);
}

// Finds a field of the table's current record. The tests use the result without a null check, so
// the name must be that of an existing field.
TField *f(TFTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name));
}

// An invalid QTime beside a valid date makes Qt use midnight, so the field gets the start of the
// day.
void setDate(TFTable &t, const char *name, const QDate &d)
{
    f(t, name)->SetAsDateTime(QDateTime(d, QTime()));
}

// A null field comes back as an invalid QDate, which equals no real date, so an expected date
// fails plainly when the field is empty.
QDate dateOf(TFTable &t, const char *name)
{
    return f(t, name)->IsNull() ? QDate() : f(t, name)->AsDateTime().date();
}

// A header row: what is typed into a new invoice of the side after its designation, what it must read.
struct HeaderRow
{
    const char *name;
    // Chooses the table: true works on the received invoices, false on the issued ones.
    bool received;
    const char *doklad;
    // Runs after the designation is set, so it can overwrite what the series has already filled
    // in.
    std::function<void(TFTable &)> type;
    std::function<void(TFTable &)> check;
};

// Each row works on its own unsaved record, which is cancelled at the end. Rows therefore share
// only the prepared lists and may repeat a designation such as FV1, and a failed expectation in
// one does not keep the next from running.
void runHeaderRows(TdmS &dm, const std::vector<HeaderRow> &rows)
{
    for (const HeaderRow &row : rows) {
        SCOPED_TRACE(row.name);
        TFTable &h = row.received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
        h.Append();
        // The designation goes first because it selects the series, which brings the agenda,
        // document type, account and, for FE, the currency.
        f(h, "DokladS")->SetAsString(QString::fromLatin1(row.doklad));
        row.type(h);
        row.check(h);
        h.Cancel();
    }
}

} // namespace

TEST_F(InvoiceReactions, HeaderFieldsFollowWhatIsTyped)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareLists(dm);
        runHeaderRows(
            dm,
            {
                {"IssuedNumberGivesTheVariableSymbolAndTheSeriesData", false, "FV000045", [](TFTable &) {},
                 [](TFTable &h) {
                     // FV000045 splits into the series FV and the number 000045. The variable
                     // symbol drops the leading zeros and becomes 45, while ParZnak keeps the
                     // whole designation.
                     EXPECT_EQ(f(h, "DoklSRada")->AsString(), QStringLiteral("FV"));
                     EXPECT_EQ(f(h, "VarSym")->AsString(), QStringLiteral("45"));
                     EXPECT_EQ(f(h, "TypDokladu")->AsString(), QStringLiteral("F"));
                     EXPECT_EQ(f(h, "Agenda")->AsString(), QStringLiteral("VF"));
                     // An ordinary invoice starts unpaid. The next row expects the opposite from
                     // the series JC, whose document type is J.
                     EXPECT_FALSE(f(h, "UhrazenoVse")->AsBoolean());
                     EXPECT_EQ(f(h, "UcetMD")->AsString(), QStringLiteral("311000"));
                     EXPECT_EQ(f(h, "ParZnak")->AsString(), QStringLiteral("FV000045"));
                 }},
                {"CustomsDeclarationIsPaidWhole", false, "JC1", [](TFTable &) {},
                 [](TFTable &h) { EXPECT_TRUE(f(h, "UhrazenoVse")->AsBoolean()); }},
                {"EuroSeriesTakesTheRateAndTheForeignRounding", false, "FE1", [](TFTable &) {},
                 [](TFTable &h) {
                     // The currency comes from the series FE and the rate 25 from the currency
                     // list; neither is typed.
                     EXPECT_EQ(f(h, "Mena")->AsString(), QStringLiteral("EUR"));
                     EXPECT_DOUBLE_EQ(f(h, "Kurz")->AsFloat(), 25);
                     EXPECT_TRUE(f(h, "DovozVyvoz")->AsBoolean());
                     EXPECT_EQ(f(h, "ZaokCelkem")->AsInteger(), -2);
                 }},
                {"IssueDateWithoutPartnerTakesTheCompanysDueDays", false, "FV1",
                 [](TFTable &h) { setDate(h, "KdyVyhotUD", kIssued); },
                 [](TFTable &h) {
                     // 2 March plus the company's 14 days gives 16 March, and the supply date
                     // follows the issue date unchanged.
                     EXPECT_EQ(dateOf(h, "DatumSpl"), kIssued.addDays(14));
                     EXPECT_EQ(dateOf(h, "KdyUskutUP"), kIssued);
                     EXPECT_EQ(f(h, "ZpusobUhrady")->AsString(), QStringLiteral("B"));
                 }},
                {"IssueDateWithPartnerTakesThePartnersDueDays", false, "FV1",
                 [](TFTable &h) {
                     // The partner is typed before the date, so its 30 days are known when the due
                     // date is worked out, giving 1 April.
                     f(h, "Firma")->SetAsString(QStringLiteral("ABC"));
                     setDate(h, "KdyVyhotUD", kIssued);
                 },
                 [](TFTable &h) { EXPECT_EQ(dateOf(h, "DatumSpl"), kIssued.addDays(30)); }},
                {"PartnerOfAnIssuedInvoiceBringsAddressAndTheCompanysAccount", false, "FV1",
                 [](TFTable &h) { f(h, "Firma")->SetAsString(QStringLiteral("ABC")); },
                 [](TFTable &h) {
                     // The name and the numbers are the partner's, but the account is the
                     // company's, since an issued invoice is to be paid to 555-666 and not to the
                     // partner's 111-222.
                     EXPECT_EQ(f(h, "FirmaNazev")->AsString(), QStringLiteral("ABC s.r.o."));
                     EXPECT_EQ(f(h, "FirmaICO")->AsString(), QStringLiteral("12345678"));
                     EXPECT_EQ(f(h, "FirmaDIC")->AsString(), QStringLiteral("CZ12345678"));
                     EXPECT_EQ(f(h, "BaUcet")->AsString(), QStringLiteral("555-666"));
                     EXPECT_EQ(f(h, "KodBanky")->AsString(), QStringLiteral("0300"));
                 }},
                {"PartnerOfAReceivedInvoiceBringsItsAccount", true, "FP1",
                 [](TFTable &h) { f(h, "Firma")->SetAsString(QStringLiteral("ABC")); },
                 [](TFTable &h) {
                     // The reverse of the issued case: here the partner is the one to be paid, so
                     // its account and its specific symbol 77 are taken.
                     EXPECT_EQ(f(h, "BaUcet")->AsString(), QStringLiteral("111-222"));
                     EXPECT_EQ(f(h, "SpecSym")->AsString(), QStringLiteral("77"));
                     EXPECT_TRUE(f(h, "ZpracovatDPH")->AsBoolean());
                 }},
                {"ReceivedFromANonPayerCarriesNoVat", true, "FP1",
                 [](TFTable &h) {
                     // The VAT date is typed first so that there is something to remove; naming a
                     // partner who is no VAT payer must then empty it and switch VAT processing
                     // off.
                     setDate(h, "DatumDPH", kIssued);
                     f(h, "Firma")->SetAsString(QStringLiteral("NEPL"));
                 },
                 [](TFTable &h) {
                     EXPECT_FALSE(f(h, "ZpracovatDPH")->AsBoolean());
                     EXPECT_TRUE(f(h, "DatumDPH")->IsNull());
                     EXPECT_TRUE(f(h, "ZaklDPHz")->IsNull());
                 }},
                {"CashWhenDueOnTheIssueDate", false, "FV1",
                 [](TFTable &h) {
                     setDate(h, "KdyVyhotUD", kIssued);
                     // The issue date has just set the due date 14 days ahead; moving it back to
                     // the same day is what turns the payment into cash.
                     setDate(h, "DatumSpl", kIssued);
                 },
                 [](TFTable &h) {
                     // Equal issue and due dates give H, where a later due date gave B. Cash also
                     // brings a rounding of its own, -5.
                     EXPECT_EQ(f(h, "ZpusobUhrady")->AsString(), QStringLiteral("H"));
                     EXPECT_EQ(f(h, "ZaokCelkem")->AsInteger(), -5);
                 }},
                {"CashBeforeNovember2003KeepsTheCompanysRounding", false, "FV1",
                 [](TFTable &h) {
                     // The last day before November 2003. The same typing with a date in 2026
                     // gives -5, but here the value must equal the company's own setting, whatever
                     // that is.
                     setDate(h, "KdyVyhotUD", QDate(2003, 10, 31));
                     setDate(h, "DatumSpl", QDate(2003, 10, 31));
                 },
                 [&dm](TFTable &h) { EXPECT_EQ(f(h, "ZaokCelkem")->AsInteger(), GetFirmaZaokCelkem(dm)); }},
                {"KindOfANewIssuedInvoiceGivesTheVatTypeAndDate", false, "FV1",
                 [](TFTable &h) {
                     // The issue date is typed before the kind, so that the kind finds a date to
                     // put into the VAT date.
                     setDate(h, "KdyVyhotUD", kIssued);
                     f(h, "Druh")->SetAsString(QStringLiteral("PR"));
                 },
                 [](TFTable &h) {
                     EXPECT_EQ(f(h, "TypDPH")->AsString(), QStringLiteral("U"));
                     EXPECT_EQ(dateOf(h, "DatumDPH"), kIssued);
                     EXPECT_EQ(f(h, "UcetDal")->AsString(), QStringLiteral("604000"));
                     // prepareLists writes no VAT rates, so the row checks only that some rate has
                     // arrived and not which one.
                     EXPECT_GT(f(h, "SazbaDPHz")->AsFloat(), 0);
                     EXPECT_TRUE(f(h, "ZpracovatDPH")->AsBoolean());
                 }},
                {"IssueDateClearedClearsTheSupplyDate", true, "FP1",
                 [](TFTable &h) {
                     // Setting the date first fills the supply date as well, so the check shows
                     // that clearing removes it again.
                     setDate(h, "KdyVyhotUD", kIssued);
                     f(h, "KdyVyhotUD")->Clear();
                 },
                 [](TFTable &h) { EXPECT_TRUE(f(h, "KdyUskutUP")->IsNull()); }},
                {"ProformaIsNotProcessed", false, "FV1",
                 [](TFTable &h) { f(h, "TypDokladu")->SetAsString(QStringLiteral("P")); },
                 [](TFTable &h) {
                     // P is typed over the F that the series gave. A proforma has its VAT
                     // processing switched off and its posting method set to N.
                     EXPECT_FALSE(f(h, "ZpracovatDPH")->AsBoolean());
                     EXPECT_EQ(f(h, "ZpusobUctovani")->AsString(), QStringLiteral("N"));
                 }},
            });
    });
}

// CelkemVlastni is the total in the company's currency and Celkem the total in the invoice's.
// Which one follows the other depends on the invoice's currency, and the rows cover copying,
// conversion by the rate, VAT and rounding.
TEST_F(InvoiceReactions, AmountsStayInStepInBothCurrencies)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareLists(dm);
        runHeaderRows(
            dm,
            {
                {"DomesticOwnTotalCopiesIntoTheTotal", true, "FP1",
                 [](TFTable &h) { f(h, "CelkemVlastni")->SetAsFloat(1234.5); },
                 [](TFTable &h) { EXPECT_DOUBLE_EQ(f(h, "Celkem")->AsFloat(), 1234.5); }},
                {"DomesticTotalLeavesTheOwnTotal", true, "FP1",
                 [](TFTable &h) {
                     // The first value is copied into Celkem too. Typing 99 there must not travel
                     // back, so copying on a domestic invoice goes one way only and the own total
                     // stays 10.
                     f(h, "CelkemVlastni")->SetAsFloat(10);
                     f(h, "Celkem")->SetAsFloat(99);
                 },
                 [](TFTable &h) { EXPECT_DOUBLE_EQ(f(h, "CelkemVlastni")->AsFloat(), 10); }},
                {"ForeignReceivedTotalWithoutItemsInHundredths", true, "FP1",
                 [](TFTable &h) {
                     // The currency brings the list rate, which is then overwritten, and the total
                     // comes last so that it is converted at the typed rate: 100 x 25.123456 =
                     // 2512.3456, expected as 2512.35.
                     f(h, "Mena")->SetAsString(QStringLiteral("EUR"));
                     f(h, "Kurz")->SetAsFloat(25.123456);
                     f(h, "Celkem")->SetAsFloat(100);
                 },
                 [](TFTable &h) {
                     EXPECT_DOUBLE_EQ(f(h, "CelkemVlastni")->AsFloat(), 2512.35);
                     // The typed rate does not reach KurzDPH, which holds the 25 of the currency
                     // list.
                     EXPECT_DOUBLE_EQ(f(h, "KurzDPH")->AsFloat(), 25);
                 }},
                {"NewRateConvertsTheTotalAndTheAdvances", false, "FE1",
                 [](TFTable &h) {
                     // The rate is changed after both amounts are in place, so they have to be
                     // converted once more: 100 x 26 = 2600 and 10 x 26 = 260, where the list rate
                     // would give 2500 and 250.
                     f(h, "Celkem")->SetAsFloat(100);
                     f(h, "Zalohy")->SetAsFloat(10);
                     f(h, "Kurz")->SetAsFloat(26);
                 },
                 [](TFTable &h) {
                     EXPECT_DOUBLE_EQ(f(h, "CelkemVlastni")->AsFloat(), 2600);
                     EXPECT_DOUBLE_EQ(f(h, "ZalohyVlastni")->AsFloat(), 260);
                 }},
                {"BackToTheOwnCurrencyClearsImportExport", false, "FE1",
                 [&dm](TFTable &h) { f(h, "Mena")->SetAsString(GetFirmaMena(dm)); },
                 [](TFTable &h) {
                     // Going back to the own currency clears the import/export flag, but the
                     // rounding still reads the -2 that the euro series gave.
                     EXPECT_FALSE(f(h, "DovozVyvoz")->AsBoolean());
                     EXPECT_EQ(f(h, "ZaokCelkem")->AsInteger(), -2);
                 }},
                {"BaseWithoutVatDateClearsItsVat", true, "FP1",
                 [](TFTable &h) {
                     // A VAT amount is typed first so that there is one to lose; a base typed
                     // without a VAT date must empty it.
                     f(h, "DPHz")->SetAsFloat(5);
                     f(h, "ZaklDPHz")->SetAsFloat(100);
                 },
                 [](TFTable &h) { EXPECT_TRUE(f(h, "DPHz")->IsNull()); }},
                {"BaseWithVatDateGetsItsVat", false, "FV1",
                 [](TFTable &h) {
                     // The date, the rate and the rounding places precede the base because the VAT
                     // is computed when the base is typed: 21 % of 100 is 21.
                     setDate(h, "DatumDPH", kIssued);
                     f(h, "SazbaDPHz")->SetAsFloat(21);
                     f(h, "DPHZaokMist")->SetAsInteger(-2);
                     f(h, "ZaklDPHz")->SetAsFloat(100);
                 },
                 [](TFTable &h) { EXPECT_DOUBLE_EQ(f(h, "DPHz")->AsFloat(), 21); }},
                {"ReceivedRoundingReplacesThePreviousOne", true, "FP1",
                 [](TFTable &h) {
                     setDate(h, "DatumDPH", kIssued);
                     f(h, "SazbaDPHz")->SetAsFloat(21);
                     f(h, "DPHZaokMist")->SetAsInteger(-2);
                     f(h, "ZaklDPHz")->SetAsFloat(100);
                     // Base and VAT make 121, and the first rounding raises that to 121.4. The
                     // second must take the 0.4 away before adding 0.3, giving 121.3; simply
                     // adding it would give 121.7.
                     f(h, "Zaokrouhleni")->SetAsFloat(0.4);
                     f(h, "Zaokrouhleni")->SetAsFloat(0.3);
                 },
                 [](TFTable &h) {
                     EXPECT_DOUBLE_EQ(f(h, "CelkemVlastni")->AsFloat(), 121.3);
                     EXPECT_DOUBLE_EQ(f(h, "Celkem")->AsFloat(), 121.3);
                 }},
                {"ForeignReceivedRoundingReplacesThePreviousOne", true, "FP1",
                 [](TFTable &h) {
                     f(h, "Mena")->SetAsString(QStringLiteral("EUR"));
                     setDate(h, "DatumDPH", kIssued);
                     f(h, "ZaklDPHz")->SetAsFloat(100);
                     f(h, "Celkem")->SetAsFloat(121);
                     // The same replacement on a euro invoice, starting from the typed total: 121
                     // + 0.4, then - 0.4 + 0.3. The result is compared with a tolerance because
                     // such fractions are not exact in binary.
                     f(h, "Zaokrouhleni")->SetAsFloat(0.4);
                     f(h, "Zaokrouhleni")->SetAsFloat(0.3);
                 },
                 [](TFTable &h) { EXPECT_NEAR(f(h, "Celkem")->AsFloat(), 121.3, 1e-9); }},
                {"CashTotalGoesIntoTheVatColumnOfItsRate", false, "FV1",
                 [](TFTable &h) {
                     setDate(h, "KdyVyhotUD", kIssued);
                     setDate(h, "DatumDPH", kIssued);
                     f(h, "DPHZaokMist")->SetAsInteger(-2);
                     f(h, "ZaklDPHz")->SetAsFloat(100.3);
                     setDate(h, "DatumSpl", kIssued); // cash
                     // The total is typed last, when the equal dates have already made this a cash
                     // invoice. The difference must then go into the base and its VAT and leave
                     // the rounding field at 0.
                     f(h, "CelkemVlastni")->SetAsFloat(121);
                 },
                 [](TFTable &h) {
                     // Only the sum is checked: how 121 divides into base and VAT depends on the
                     // rate, which this row does not set.
                     EXPECT_NEAR(f(h, "ZaklDPHz")->AsFloat() + f(h, "DPHz")->AsFloat(), 121, 1e-9);
                     EXPECT_DOUBLE_EQ(f(h, "Zaokrouhleni")->AsFloat(), 0);
                 }},
            });
    });
}

// Once an invoice has a VAT date within the company's VAT period, moving that date before the
// period must fail and leave the record as it was.
TEST_F(InvoiceReactions, AVatDateInAClosedPeriodIsRefused)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareLists(dm);
        // The period is the whole of March 2026, so 2 March is accepted and 27 February, before
        // its start, is refused. The company table has to be refreshed for the new limits to be
        // seen.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET ObdobiDPHOd = ?, ObdobiDPHDo = ?"),
                          {QDate(2026, 3, 1), QDate(2026, 3, 31)});
        dm.dmL().taFirma->Refresh();
        TFTable &h = *dm.taVydaneFaktH;
        h.Append();
        f(h, "DokladS")->SetAsString(QStringLiteral("FV1"));
        setDate(h, "DatumDPH", kIssued);
        // Confirms the premise that this invoice takes part in VAT before the refusal is tried.
        ASSERT_TRUE(f(h, "ZpracovatDPH")->AsBoolean());
        // Created only now, so it holds just the warning raised by the refused change.
        ShownDiscrepancies discrepancies;
        // The refusal shows its message and then leaves the assignment as an EAbort, so code after
        // such an assignment does not run.
        EXPECT_THROW(setDate(h, "DatumDPH", QDate(2026, 2, 27)), EAbort);
        // The field must still hold the accepted date after the exception, so a refused value does
        // not stay in the record.
        EXPECT_EQ(dateOf(h, "DatumDPH"), kIssued);
        ASSERT_EQ(discrepancies.Shown.size(), 1u);
        EXPECT_TRUE(discrepancies.Shown.front().join(QString()).contains(
            QStringLiteral("Nelze měnit údaje v uzavřeném období DPH")));
        h.Cancel();
    });
}

TEST_F(InvoiceReactions, ATypedDesignationInUseOffersTheNextNumber)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareLists(dm);
        TFTable &h = *dm.taVydaneFaktH;
        // Two invoices are stored so that the number after the typed one is taken as well: typing
        // FV1 must offer FV3, the number after the highest, and not FV2.
        for (const char *doklad : {"FV1", "FV2"}) {
            h.Append();
            f(h, "DokladS")->SetAsString(QString::fromLatin1(doklad));
            f(h, "Druh")->SetAsString(QStringLiteral("PR"));
            setDate(h, "KdyVyhotUD", kIssued);
            f(h, "ZpusobUctovani")->SetAsString(QStringLiteral("N"));
            h.Post();
        }
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FV2")));
        struct Row
        {
            const char *name;
            int answer;
            const char *after;
        };
        for (const Row &row : {Row{"YesTakesTheNumberAfterTheHighest", IDYES, "FV3"},
                               Row{"NoRestoresTheStoredDesignation", IDNO, "FV2"}}) {
            SCOPED_TRACE(row.name);
            h.Edit();
            // The answer is queued before the field is set, because the question is asked inside
            // the assignment itself.
            messages->Answer(row.answer);
            f(h, "DokladS")->SetAsString(QStringLiteral("FV1"));
            // Neither answer leaves the typed FV1 in the field: Yes gives the offered FV3, No
            // brings back FV2 as stored.
            EXPECT_EQ(f(h, "DokladS")->AsString(), QLatin1String(row.after));
            EXPECT_EQ(messages->Last().Text, QStringLiteral("Označení dokladu FV1 je již použité. Chcete nastavit "
                                                             "označení dokladu podle posledního použitého čísla na FV3?"));
            // The edit is dropped, so FV2 stays stored under its own designation and the second
            // answer starts from the same state as the first.
            h.Cancel();
        }
    });
}

namespace {

// A card of the warehouse HL: 100 selling, dealer prices 90 to 60, no stored retail price, 21 % on sale,
// a carton of 12, ten on stock of which seven blocked; the parameters keep prices without VAT and
// name dealer levels D1 to D4.
void prepareCard(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    // The warehouses are emptied first, but the card is inserted without a delete, so the function
    // is meant to be called once in a company.
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
    db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    // The stock of 10 less 7 blocked leaves 3 free: the quantity 1 that a new issued line gets
    // fits, the 5 of the stock test does not. Purchase price 70 and selling price 100 differ, so
    // received and issued lines can be told apart.
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, Jednotka1, "
                              "MnozstviJ1, NakupniCena, ProdejniCena, CenaD1, CenaD2, CenaD3, CenaD4, MC, PocetMistMC, "
                              "ESazbaDPHn, ESazbaDPHp, GenerovatPohyb, Mnozstvi, Blokace, MinMnozstvi, CarovyKod) "
                              "VALUES ('HL', 'ROHLIK', 'Rohlík', 'Z', 'ks', 'kar', 12, 70, 100, 90, 80, 70, 60, 0, 0, "
                              "21, 21, ?, 10, 7, 0, '8590001')"),
               {true});
    // The UPDATE that follows changes nothing in an empty table, so a parameter row is added when
    // there is none.
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPARAMSKL")).toInt() == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (ID) VALUES (1)"));
    // Sales below the free stock start out forbidden; the stock test switches them on for one of
    // its rows.
    db.ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET OznDealerCeny = 'D', CenyBezDPH = ?, MinusProdej = ?"),
               {true, false});
    // Both tables are reread so that the reactions see the parameters and the card written by SQL.
    dm.taSklPar->Refresh();
    dm.taCenik->Refresh();
}

// A stored issued invoice of the series with a VAT date, current in its table.
void storedIssued(TdmS &dm, const char *doklad, const char *typCeny = "")
{
    TFTable &h = *dm.taVydaneFaktH;
    h.Append();
    f(h, "DokladS")->SetAsString(QString::fromLatin1(doklad));
    setDate(h, "KdyVyhotUD", kIssued);
    // With the issue date already in place, the kind also fills the VAT date.
    f(h, "Druh")->SetAsString(QStringLiteral("PR"));
    // The price type is a property of the header and decides which price its lines take, so it
    // must be set before a line is added.
    f(h, "TypCeny")->SetAsString(QString::fromLatin1(typCeny));
    f(h, "ZpusobUctovani")->SetAsString(QStringLiteral("N"));
    // The header is saved and not left in editing, since the lines are appended beneath it.
    h.Post();
}

// Works as HeaderRow does, but the functions receive a line; the designation and the price type
// describe the header stored for it.
struct ItemRow
{
    const char *name;
    const char *doklad;
    const char *typCeny;
    std::function<void(TFTable &)> type;
    std::function<void(TFTable &)> check;
};

} // namespace

TEST_F(InvoiceReactions, AnIssuedItemIsFilledFromThePriceList)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareLists(dm);
        prepareCard(dm);
        // A card is identified by warehouse and item code together, so the warehouse is set first
        // and the code then fills the line.
        const auto card = [](TFTable &i) {
            f(i, "Sklad")->SetAsString(QStringLiteral("HL"));
            f(i, "PolozkaSkladu")->SetAsString(QStringLiteral("ROHLIK"));
        };
        // Each row stores its header, so each needs a designation of its own. The price type D2
        // selects the dealer price 80; MC finds no stored retail price and computes 100 x 1.21 =
        // 121.
        const std::vector<ItemRow> rows{
            {"EmptyPriceTypeTakesTheSellingPrice", "FV1", "", card,
             [](TFTable &i) {
                 EXPECT_EQ(f(i, "Text")->AsString(), QStringLiteral("Rohlík"));
                 EXPECT_EQ(f(i, "Jednotka")->AsString(), QStringLiteral("ks"));
                 // The quantity is not typed; a new issued line gets 1.
                 EXPECT_DOUBLE_EQ(f(i, "Mnozstvi")->AsFloat(), 1);
                 EXPECT_DOUBLE_EQ(f(i, "JednCena")->AsFloat(), 100);
                 EXPECT_DOUBLE_EQ(f(i, "ProcSlevy")->AsFloat(), 0);
                 EXPECT_DOUBLE_EQ(f(i, "SazbaDPH")->AsFloat(), 21);
                 EXPECT_TRUE(f(i, "Odepsat")->AsBoolean());
                 EXPECT_EQ(f(i, "TypPolozky")->AsString(), QStringLiteral("Z"));
             }},
            {"NumberPriceTypeIsTheDiscount", "FV2", "10", card,
             [](TFTable &i) {
                 // A price type that is a number is read as a percentage: 10 goes into the
                 // discount field, while the unit price stays at the undiscounted 100.
                 EXPECT_DOUBLE_EQ(f(i, "ProcSlevy")->AsFloat(), 10);
                 EXPECT_DOUBLE_EQ(f(i, "JednCena")->AsFloat(), 100);
             }},
            {"DealerLevelTakesItsPrice", "FV3", "D2", card,
             [](TFTable &i) { EXPECT_DOUBLE_EQ(f(i, "JednCena")->AsFloat(), 80); }},
            {"RetailWithoutAStoredOneIsComputedWithVat", "FV4", "MC", card,
             [](TFTable &i) { EXPECT_DOUBLE_EQ(f(i, "JednCena")->AsFloat(), 121); }},
            {"ForeignInvoiceTakesTheSellingPriceInItsCurrency", "FE1", "D2", card,
             [](TFTable &i) {
                 // D2 would mean 80 on a domestic invoice. Here the selling price 100 is taken as
                 // an amount in euro, and the own-currency price is 100 x 25 = 2500.
                 EXPECT_DOUBLE_EQ(f(i, "JednCenaC")->AsFloat(), 100);
                 EXPECT_DOUBLE_EQ(f(i, "JednCena")->AsFloat(), 2500);
             }},
            {"BarCodeFindsTheCard", "FV5", "",
             [](TFTable &i) {
                 // The item code is never typed in this row; the bar code has to supply it
                 // together with the price.
                 f(i, "Sklad")->SetAsString(QStringLiteral("HL"));
                 f(i, "CarovyKod")->SetAsString(QStringLiteral("8590001"));
             },
             [](TFTable &i) {
                 EXPECT_EQ(f(i, "PolozkaSkladu")->AsString(), QStringLiteral("ROHLIK"));
                 EXPECT_DOUBLE_EQ(f(i, "JednCena")->AsFloat(), 100);
             }},
            {"CartonMultipliesThePriceAndTheBaseUnitDividesItBack", "FV6", "",
             [&card](TFTable &i) {
                 card(i);
                 f(i, "Jednotka")->SetAsString(QStringLiteral("kar"));
                 // Checked halfway, because the final price equals the starting one and would also
                 // pass if neither change of unit did anything. A carton holds 12 pieces, so 100
                 // becomes 1200 and returning to pieces divides it by 12.
                 EXPECT_DOUBLE_EQ(f(i, "JednCena")->AsFloat(), 1200);
                 EXPECT_DOUBLE_EQ(f(i, "ZaklJednVJedn")->AsFloat(), 12);
                 f(i, "Jednotka")->SetAsString(QStringLiteral("ks"));
             },
             [](TFTable &i) { EXPECT_DOUBLE_EQ(f(i, "JednCena")->AsFloat(), 100); }},
            {"QuantityRefreshesTheLinesVat", "FV7", "",
             [&card](TFTable &i) {
                 card(i);
                 f(i, "Mnozstvi")->SetAsFloat(2);
             },
             [](TFTable &i) {
                 // Two pieces at 100 make a base of 200, and 21 % of it is 42.
                 EXPECT_DOUBLE_EQ(f(i, "ZakladDPH")->AsFloat(), 200);
                 EXPECT_DOUBLE_EQ(f(i, "CelkemDPH")->AsFloat(), 42);
             }},
            {"TypedPriceKeepsSixDecimals", "FV8", "",
             [](TFTable &i) { f(i, "JednCena")->SetText(QStringLiteral("10.1234567")); },
             [](TFTable &i) { EXPECT_DOUBLE_EQ(f(i, "JednCena")->AsFloat(), 10.123457); }},
            {"EmptyPriceTextClearsThePrice", "FV9", "",
             [](TFTable &i) {
                 // SetText takes the text as a user enters it. Blanks alone count as no price and
                 // give null, not 0, whereas the row above has 10.1234567 rounded to 10.123457.
                 f(i, "JednCena")->SetAsFloat(5);
                 f(i, "JednCena")->SetText(QStringLiteral("  "));
             },
             [](TFTable &i) { EXPECT_TRUE(f(i, "JednCena")->IsNull()); }},
            {"EmptiedRateEmptiesTheRateKind", "FV10", "",
             [&card](TFTable &i) {
                 // The card supplies a rate first, so that clearing it has a rate kind and a VAT
                 // type to take along.
                 card(i);
                 f(i, "SazbaDPH")->Clear();
             },
             [](TFTable &i) {
                 EXPECT_TRUE(f(i, "TypSazby")->IsNull());
                 EXPECT_TRUE(f(i, "TypDPH")->IsNull());
             }},
        };
        for (const ItemRow &row : rows) {
            SCOPED_TRACE(row.name);
            // The header stays stored after the row; only the line appended beneath it is
            // cancelled.
            storedIssued(dm, row.doklad, row.typCeny);
            TFTable &items = *dm.taVydaneFaktP;
            items.Append();
            row.type(items);
            row.check(items);
            items.Cancel();
        }
    });
}

// More than the card has free is refused on an issued stock line: the quantity becomes 0.
TEST_F(InvoiceReactions, AnIssuedStockLineCannotTakeMoreThanIsFree)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareLists(dm);
        prepareCard(dm);
        storedIssued(dm, "FV1");
        TFTable &items = *dm.taVydaneFaktP;
        struct Row
        {
            const char *name;
            bool minusProdej;
            double after;
        };
        // Both rows ask for 5 pieces where 3 are free. A refusal sets the quantity to 0 and does
        // not cut it to 3; with sales into minus allowed, the 5 stays.
        for (const Row &row : {Row{"Refused", false, 0}, Row{"SalesIntoMinusAllowed", true, 5}}) {
            SCOPED_TRACE(row.name);
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET MinusProdej = ?"), {row.minusProdej});
            dm.taSklPar->Refresh();
            // Messages add up over the rows, so the count is taken before typing and compared with
            // the count afterwards.
            const std::size_t asked = messages->Asked().size();
            items.Append();
            f(items, "Sklad")->SetAsString(QStringLiteral("HL"));
            f(items, "PolozkaSkladu")->SetAsString(QStringLiteral("ROHLIK"));
            f(items, "Mnozstvi")->SetAsFloat(5);
            EXPECT_DOUBLE_EQ(f(items, "Mnozstvi")->AsFloat(), row.after);
            if (!row.minusProdej) {
                // Exactly one message is expected: the automatic quantity 1 passes silently and
                // only the typed 5 is refused.
                ASSERT_EQ(messages->Asked().size(), asked + 1);
                EXPECT_EQ(messages->Last().Text, QStringLiteral("Na skladě není požadované množství  5.000 jednotek. "
                                                                "Změňte požadované množství"));
                EXPECT_EQ(messages->Last().Caption, QStringLiteral("Ceník"));
            }
            items.Cancel();
        }
    });
}

// A new rate on a foreign invoice with items re-prices the items' bases with the header's save, and
// only then; a cancelled edit leaves them.
TEST_F(InvoiceReactions, ANewRateRepricesTheItemsWithTheSave)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareLists(dm);
        prepareCard(dm);
        storedIssued(dm, "FE1");
        TFTable &h = *dm.taVydaneFaktH;
        TFTable &items = *dm.taVydaneFaktP;
        items.Append();
        // Two pieces at 10 euro make 20 euro, the amount that both rates are applied to.
        f(items, "JednCenaC")->SetAsFloat(10);
        f(items, "Mnozstvi")->SetAsFloat(2);
        items.Post();
        // Reads the base by SQL and not through the line table, so it shows what has really been
        // written. The query has no condition and relies on this being the only line.
        const auto base = [&dm] {
            return dm.dbS()->SelectValue(QStringLiteral("SELECT ZakladDPH FROM SVFP")).toDouble();
        };
        const double before = base();
        h.Edit();
        // The first attempt is given up, so the stored base must stay as it was.
        f(h, "Kurz")->SetAsFloat(26);
        h.Cancel();
        EXPECT_DOUBLE_EQ(base(), before);
        h.Edit();
        f(h, "Kurz")->SetAsFloat(26);
        // The rate is typed again but the header is not saved yet, so the stored line must still
        // be unchanged.
        EXPECT_DOUBLE_EQ(base(), before);
        h.Post();
        // 20 euro at the new rate 26 make 520; the list rate 25 would give 500.
        EXPECT_DOUBLE_EQ(base(), 520);
    });
}

namespace {

// Describes one question to InvoiceHeaderDefault: the record is prepared by type, then the default
// of a single field is asked for and compared.
struct DefaultRow
{
    const char *name;
    bool received;
    const char *doklad;
    std::function<void(TFTable &)> type;
    const char *field;
    // There are two kinds of nothing: nullopt means that the function gives no answer, as for the
    // VAT rate of a foreign invoice, while a null QVariant is an answer and says that the field
    // should be empty.
    std::optional<QVariant> expected; // empty: no value
};

} // namespace

TEST_F(InvoiceReactions, HeaderDefaultsFollowTheRecord)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareLists(dm);
        // A partner who is in the address book but has no due days, which is a different case from
        // one who is not in the book at all.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, PlatDPH) VALUES ('BEZ', 'Bez splatnosti', 1)"));
        // A date with midnight and not a bare date, because the values are compared as text and
        // the two types are written differently.
        const QVariant issuedPlus14 = QDateTime(kIssued.addDays(14), QTime());
        const std::vector<DefaultRow> rows{
            {"IssuedNumberGivesTheVariableSymbol", false, "FV000045", [](TFTable &) {}, "VarSym", QVariant("45")},
            {"ReceivedPartnerWithoutDueDaysGivesNoDate", true, "FP1",
             [](TFTable &h) {
                 // BEZ is found but has no due days, so the default is an empty date; the
                 // company's 14 days do not step in.
                 setDate(h, "KdyVyhotUD", kIssued);
                 f(h, "Firma")->SetAsString(QStringLiteral("BEZ"));
             },
             "DatumSpl", QVariant()},
            {"ReceivedPartnerNotInTheBookTakesTheCompanysDays", true, "FP1",
             [](TFTable &h) {
                 // NIKDO is not in the address book, so here the company's days do apply and give
                 // 16 March.
                 setDate(h, "KdyVyhotUD", kIssued);
                 f(h, "Firma")->SetAsString(QStringLiteral("NIKDO"));
             },
             "DatumSpl", issuedPlus14},
            {"IssuedDueDateIgnoresThePartnersDays", false, "FV1",
             [](TFTable &h) {
                 // The default counts the company's 14 days although ABC has 30. Typing the same
                 // two values in the header test gives 1 April, so the default and the typed
                 // reaction follow different rules.
                 f(h, "Firma")->SetAsString(QStringLiteral("ABC"));
                 setDate(h, "KdyVyhotUD", kIssued);
             },
             "DatumSpl", issuedPlus14},
            {"ReceivedFromANonPayerKeepsItsVatDate", true, "FP1",
             [](TFTable &h) {
                 f(h, "Druh")->SetAsString(QStringLiteral("PR"));
                 f(h, "Firma")->SetAsString(QStringLiteral("NEPL"));
                 setDate(h, "KdyVyhotUD", kIssued);
                 // The date is emptied last, so the record has none when the question is asked,
                 // and the default must be empty too, not the issue date.
                 f(h, "DatumDPH")->Clear();
             },
             "DatumDPH", QVariant()},
            {"CreditNoteWithIncomingPaymentTakesThePartnersBank", false, "FV1",
             [](TFTable &h) {
                 // Document type D with the payment direction P leads to the partner's bank code
                 // 0100. The following row has the same partner and direction but the series' own
                 // type, and gets the company's 0300.
                 f(h, "Firma")->SetAsString(QStringLiteral("ABC"));
                 f(h, "TypDokladu")->SetAsString(QStringLiteral("D"));
                 f(h, "SmerPlatby")->SetAsString(QStringLiteral("P"));
             },
             "KodBanky", QVariant("0100")},
            {"OrdinaryInvoiceTakesTheCompanysBankCode", false, "FV1",
             [](TFTable &h) {
                 f(h, "Firma")->SetAsString(QStringLiteral("ABC"));
                 f(h, "SmerPlatby")->SetAsString(QStringLiteral("P"));
             },
             "KodBanky", QVariant("0300")},
            {"OrdinaryInvoiceTakesTheMainAccount", false, "FV1",
             [](TFTable &h) {
                 f(h, "Firma")->SetAsString(QStringLiteral("ABC"));
                 f(h, "SmerPlatby")->SetAsString(QStringLiteral("P"));
             },
             "BaUcet", QVariant("555-666")},
            {"ForeignInvoiceGivesNoRate", false, "FE1", [](TFTable &h) { setDate(h, "DatumDPH", kIssued); },
             "SazbaDPHz", std::nullopt},
            {"NoVatDateGivesNoVat", true, "FP1", [](TFTable &h) { f(h, "ZaklDPHz")->SetAsFloat(100); }, "DPHz",
             QVariant(0.0)},
        };
        for (const DefaultRow &row : rows) {
            SCOPED_TRACE(row.name);
            TFTable &h = row.received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
            h.Append();
            f(h, "DokladS")->SetAsString(QString::fromLatin1(row.doklad));
            row.type(h);
            // The context must belong to the same side as the table chosen above, since the
            // default is worked out from the record being entered there.
            const std::optional<QVariant> value =
                InvoiceHeaderDefault(dm.InvoiceReactions(row.received)->Context(), QString::fromLatin1(row.field));
            // Both sides must agree on having an answer before either is dereferenced below.
            ASSERT_EQ(value.has_value(), row.expected.has_value());
            if (value) {
                EXPECT_EQ(value->isNull(), row.expected->isNull());
                if (!value->isNull())
                    EXPECT_EQ(value->toString(), row.expected->toString());
            }
            h.Cancel();
        }
    });
}

TEST_F(InvoiceReactions, ItemDefaultsFollowTheCardAndTheHeader)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareLists(dm);
        prepareCard(dm);
        struct Row
        {
            const char *name;
            const char *typCeny;
            const char *field;
            QVariant expected;
        };
        const Row rows[] = {
            {"IssuedQuantityIsOne", "", "Mnozstvi", 1.0},
            {"EmptyPriceTypeGivesNoDiscount", "", "ProcSlevy", QVariant()},
            {"DealerLevelGivesItsPrice", "D3", "JednCena", 70.0},
            {"SaleRateOfTheCard", "", "SazbaDPH", 21.0},
        };
        int n = 0;
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            // The byte array behind the pointer is a temporary that lives until the end of this
            // statement, long enough for storedIssued to read it.
            storedIssued(dm, QStringLiteral("FV%1").arg(++n).toLatin1().constData(), row.typCeny);
            dm.taVydaneFaktH->Edit();
            // The VAT date is set explicitly on the saved header before the line is added.
            setDate(*dm.taVydaneFaktH, "DatumDPH", kIssued);
            dm.taVydaneFaktH->Post();
            TFTable &items = *dm.taVydaneFaktP;
            items.Append();
            f(items, "Sklad")->SetAsString(QStringLiteral("HL"));
            f(items, "PolozkaSkladu")->SetAsString(QStringLiteral("ROHLIK"));
            // The typed 3, 7 and 1 differ from each expected default, so a right answer has to
            // come from the card and the header, not from the line's present contents. Three
            // pieces are also just what is free, so the quantity is not refused.
            f(items, "Mnozstvi")->SetAsFloat(3);
            f(items, "ProcSlevy")->SetAsFloat(7);
            f(items, "JednCena")->SetAsFloat(1);
            const std::optional<QVariant> value =
                InvoiceItemDefault(dm.InvoiceReactions(false)->Context(), QString::fromLatin1(row.field));
            ASSERT_TRUE(value.has_value());
            // Null is compared separately because a null QVariant converts to 0, which would make
            // no discount look like a discount of zero.
            EXPECT_EQ(value->isNull(), row.expected.isNull());
            if (!row.expected.isNull())
                EXPECT_DOUBLE_EQ(value->toDouble(), row.expected.toDouble());
            items.Cancel();
        }
    });
}

// A received item takes the purchase side of the card; a posting kind brings its accounts and VAT type.
TEST_F(InvoiceReactions, AReceivedItemIsFilledFromThePriceList)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareLists(dm);
        prepareCard(dm);
        // A purchase kind whose VAT type and accounts differ from those of PR, so a line filled
        // from it can be recognised.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, TypDPH, UcetMD, UcetD, SmerPlatby) "
                                         "VALUES ('NA', 'Nákup', 'P', '501000', '321000', 'V')"));
        // One received invoice is stored for all the rows; since each of them cancels its line,
        // they do not affect one another.
        TFTable &h = *dm.taPrijateFaktH;
        h.Append();
        f(h, "DokladS")->SetAsString(QStringLiteral("FP1"));
        f(h, "Firma")->SetAsString(QStringLiteral("ABC"));
        setDate(h, "KdyVyhotUD", kIssued);
        f(h, "Druh")->SetAsString(QStringLiteral("NA"));
        f(h, "ZpusobUctovani")->SetAsString(QStringLiteral("N"));
        h.Post();
        TFTable &items = *dm.taPrijateFaktP;
        struct Row
        {
            const char *name;
            std::function<void(TFTable &)> type;
            std::function<void(TFTable &)> check;
        };
        const Row rows[] = {
            {"CardGivesThePurchasePriceAndRate",
             [](TFTable &i) {
                 f(i, "Sklad")->SetAsString(QStringLiteral("HL"));
                 f(i, "PolozkaSkladu")->SetAsString(QStringLiteral("ROHLIK"));
             },
             [](TFTable &i) {
                 EXPECT_EQ(f(i, "Text")->AsString(), QStringLiteral("Rohlík"));
                 // The same card gives 70 here and 100 on an issued line.
                 EXPECT_DOUBLE_EQ(f(i, "JednCena")->AsFloat(), 70);
                 EXPECT_DOUBLE_EQ(f(i, "SazbaDPH")->AsFloat(), 21);
                 EXPECT_TRUE(f(i, "Odepsat")->AsBoolean());
             }},
            {"UnknownCardMakesAServiceLine",
             [](TFTable &i) {
                 f(i, "Sklad")->SetAsString(QStringLiteral("HL"));
                 // No card has this code. The line is still accepted, but as type L and with
                 // Odepsat off.
                 f(i, "PolozkaSkladu")->SetAsString(QStringLiteral("NIC"));
             },
             [](TFTable &i) {
                 EXPECT_FALSE(f(i, "Odepsat")->AsBoolean());
                 EXPECT_EQ(f(i, "TypPolozky")->AsString(), QStringLiteral("L"));
             }},
            {"KindBringsItsDebitAccountAndVatType",
             [](TFTable &i) {
                 // The rate is typed before the kind, so the line already has one when the kind
                 // brings the VAT type.
                 f(i, "SazbaDPH")->SetAsFloat(21);
                 f(i, "Druh")->SetAsString(QStringLiteral("NA"));
             },
             [](TFTable &i) {
                 EXPECT_EQ(f(i, "UcetMD")->AsString(), QStringLiteral("501000"));
                 EXPECT_EQ(f(i, "TypDPH")->AsString(), QStringLiteral("P"));
             }},
            {"AnAdvanceIsNotSpreadIntoCosts",
             [](TFTable &i) {
                 // The flag is switched on first so that marking the line as an advance has
                 // something to switch off.
                 f(i, "Rozpustit")->SetAsBoolean(true);
                 f(i, "Zaloha")->SetAsBoolean(true);
             },
             [](TFTable &i) { EXPECT_FALSE(f(i, "Rozpustit")->AsBoolean()); }},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            items.Append();
            row.type(items);
            row.check(items);
            items.Cancel();
        }
    });
}
