/*
 * Checks the invoice arithmetic with tables of worked cases: header totals, the need for cash
 * rounding, issued item amounts and item VAT, plus one plain test of received item amounts. Each
 * table has a row type, a PrintTo, an empty fixture and one parameterized test, instantiated with
 * the row's name as the test's name. The totals rows build their header from received() or
 * issued() and their items from line(), deduction() or foreignLine(), and with() changes single
 * fields. Inputs and results are plain values in memory, so the rows share no state and their
 * order does not matter.
 */
#include "stock/invoices/InvoiceItemAmounts.h"
#include "stock/invoices/InvoiceTotals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using Column = std::optional<double>;

// The header columns by their names, so that a row names only what it is about.
Column column(const TInvoiceTotals &t, const std::string &name)
{
    // Built once, at the first call. The plain double and count fields are wrapped in Column so
    // that every entry has one signature; those columns can never come out null.
    static const std::map<std::string, std::function<Column(const TInvoiceTotals &)>> columns = {
        {"ZaklDPHz", [](const TInvoiceTotals &t) { return t.zaklDPHz; }},
        {"DPHz", [](const TInvoiceTotals &t) { return t.dphz; }},
        {"ZaklDPHs", [](const TInvoiceTotals &t) { return t.zaklDPHs; }},
        {"DPHs", [](const TInvoiceTotals &t) { return t.dphs; }},
        {"BezDane", [](const TInvoiceTotals &t) { return t.bezDane; }},
        {"Celkem", [](const TInvoiceTotals &t) { return t.celkem; }},
        {"CelkemVlastni", [](const TInvoiceTotals &t) { return t.celkemVlastni; }},
        {"CelkemBezOzn", [](const TInvoiceTotals &t) { return t.celkemBezOzn; }},
        {"ZakladDPHzJ", [](const TInvoiceTotals &t) { return t.zakladDPHzJ; }},
        {"DPHzJ", [](const TInvoiceTotals &t) { return t.dphzJ; }},
        {"BezDaneJ", [](const TInvoiceTotals &t) { return t.bezDaneJ; }},
        {"ZaklDPHzC", [](const TInvoiceTotals &t) { return t.zaklDPHzC; }},
        {"CelkemBezOznC", [](const TInvoiceTotals &t) { return Column(t.celkemBezOznC); }},
        {"CaCelkemTabDPH", [](const TInvoiceTotals &t) { return Column(t.caCelkemTabDPH); }},
        {"Zalohy", [](const TInvoiceTotals &t) { return Column(t.zalohy); }},
        {"ZalohyVlastni", [](const TInvoiceTotals &t) { return Column(t.zalohyVlastni); }},
        {"CelkemRozpustit", [](const TInvoiceTotals &t) { return Column(t.celkemRozpustit); }},
        {"CelkemOdepsat", [](const TInvoiceTotals &t) { return Column(t.celkemOdepsat); }},
        {"PocetPolozek", [](const TInvoiceTotals &t) { return Column(t.pocetPolozek); }},
    };
    // at() throws on a name missing from the map, so a misspelt column fails its row instead of
    // passing unchecked.
    return columns.at(name)(t);
}

struct Expected
{
    // Must be a key of the map in column().
    std::string column;
    Column value; // empty: the column is null
};

// A row checks only the columns it names: a change in any other column of the same invoice goes
// unnoticed here, so name every column the case is about.
struct TotalsRow
{
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char *name;
    TInvoiceTotalsInput header;
    std::vector<TInvoiceTotalsItem> items;
    std::vector<Expected> expected;
};

// A received invoice with the rates 21 and 12. Everything else keeps the defaults of
// TInvoiceTotalsInput, so a row states each further setting it depends on.
TInvoiceTotalsInput received()
{
    TInvoiceTotalsInput in;
    in.side = TInvoiceSide::Received;
    in.sazbaDPHz = 21;
    in.sazbaDPHs = 12;
    return in;
}

// An issued invoice whose defaults keep the rounding rules out of the way: the total stays in
// halere and payment B is never fitted to cash. Rows about rounding override these fields.
TInvoiceTotalsInput issued()
{
    TInvoiceTotalsInput in;
    in.side = TInvoiceSide::Issued;
    in.sazbaDPHz = 21;
    in.sazbaDPHs = 12;
    // The rows show three codes: -2 keeps 2.49 as it is, 0 turns 121.38 into 121, and -5 turns
    // 12.34 into 12.5.
    in.zaokCelkem = -2;
    // Lies after October 2003, so a row that only switches to cash payment gets the VAT table
    // fitted.
    in.kdyVyhotUD = QDate(2026, 12, 1);
    in.zpusobUhrady = QStringLiteral("B");
    return in;
}

// Takes the header by value, so the change touches only this row's copy. The callback has to take
// its argument by reference, or its edits are lost.
template <typename F> TInvoiceTotalsInput with(TInvoiceTotalsInput in, F change)
{
    change(in);
    return in;
}

// An item priced without VAT: its amount and its own VAT.
TInvoiceTotalsItem line(std::optional<double> rate, double amount, double vat = 0)
{
    TInvoiceTotalsItem item;
    item.sazbaDPH = rate;
    item.caCelkem = amount;
    item.caDPH = vat;
    // The base equals the amount, which holds only for prices without VAT. A row where the two
    // differ sets the base itself, as the summary document does.
    item.zakladDPH = amount;
    item.celkemDPH = vat;
    return item;
}

// The same for an item; the type of the first argument picks the overload, so the calls can be
// nested around line(), deduction() or foreignLine().
template <typename F> TInvoiceTotalsItem with(TInvoiceTotalsItem item, F change)
{
    change(item);
    return item;
}

// Only marks the item as an advance. The sign is not turned, so the caller passes negative
// amounts, as in deduction(21, -500, -86.78).
TInvoiceTotalsItem deduction(std::optional<double> rate, double amount, double vat = 0)
{
    return with(line(rate, amount, vat), [](TInvoiceTotalsItem &i) { i.zaloha = true; });
}

// Both currencies are given by the caller and nothing is converted here, so they must agree with
// the header's kurz: 100 at 25 is 2500. The own amount may include its VAT, as 3025 with 525 does.
TInvoiceTotalsItem foreignLine(std::optional<double> rate, double own, double ownVat, double c, double vatC)
{
    return with(line(rate, own, ownVat), [=](TInvoiceTotalsItem &i) {
        i.caCelkemC = c;
        i.celkemDPHC = vatC;
    });
}

// The expected figures are worked by hand. VAT inside a price uses a coefficient rounded to four
// places: 21/121 becomes 0.1736, so 1000 holds 173.60, not 173.55. Two lines of 1.03 give 2.06 *
// 0.21 = 0.43 when VAT is taken from the total, but 0.22 + 0.22 = 0.44 when it is summed from
// items. An item at 15, a rate the header lacks, adds to PocetPolozek only. The J columns leave
// out items with zpracovatDPH: of 100 and 50, 100 stays.
const std::vector<TotalsRow> totalsRows = {
    {"ReceivedPricesWithVatSplitTheVatOutOfTheBase",
     with(received(), [](auto &h) { h.cenySDPH = true; }),
     {line(21, 1000)},
     {{"ZaklDPHz", 826.40}, {"DPHz", 173.60}, {"CaCelkemTabDPH", 1000}, {"CelkemVlastni", 1000}, {"Celkem", 1000}}},
    {"ReceivedTaxLineTypeWithoutVatPricesTotalsWithoutVat",
     with(received(), [](auto &h) {
         // VAT of 21 is still computed but stays out of the total: 100 + 50 + 10 + 0.4 = 160.4.
         h.typDPHHasTaxLine = true;
         h.zaokrouhleni = 0.4;
     }),
     {line(21, 100), line(0, 50), line(std::nullopt, 10)},
     {{"DPHz", 21}, {"BezDane", 50}, {"CelkemBezOzn", 10}, {"CelkemVlastni", 160.4}}},
    {"IssuedVatPerTotalRoundsOncePerRate",
     issued(),
     {line(21, 1.03, 0.22), line(21, 1.03, 0.22)},
     {{"ZaklDPHz", 2.06}, {"DPHz", 0.43}, {"CelkemVlastni", 2.49}}},
    {"IssuedVatPerLineSumsTheItemsVat",
     with(issued(), [](auto &h) { h.fromItems = true; }),
     {line(21, 1.03, 0.22), line(21, 1.03, 0.22)},
     {{"ZaklDPHz", 2.06}, {"DPHz", 0.44}, {"CelkemVlastni", 2.50}}},
    {"IssuedBothRatesAndTaxFree",
     issued(),
     {line(21, 100), line(12, 200), line(0, 30)},
     {{"DPHz", 21}, {"DPHs", 24}, {"BezDane", 30}, {"CaCelkemTabDPH", 375}, {"CelkemVlastni", 375}}},
    {"IssuedCashPaymentFitsTheVatTableToTheRoundedTotal",
     with(issued(), [](auto &h) {
         // 100.31 + 21.07 = 121.38 is rounded to 121, and the table is then worked back from it:
         // 121 * 0.1736 = 21.01 VAT, leaving a base of 99.99. The next row differs only in payment
         // and keeps 100.31 and 21.07.
         h.zpusobUhrady = QStringLiteral("H");
         h.zaokCelkem = 0;
     }),
     {line(21, 100.31)},
     {{"CelkemVlastni", 121}, {"DPHz", 21.01}, {"ZaklDPHz", 99.99}, {"Celkem", 121}}},
    {"IssuedBankTransferKeepsTheVatTable",
     with(issued(), [](auto &h) { h.zaokCelkem = 0; }),
     {line(21, 100.31)},
     {{"CelkemVlastni", 121}, {"DPHz", 21.07}, {"ZaklDPHz", 100.31}}},
    {"IssuedCashBeforeNovember2003IsNotFitted",
     with(issued(), [](auto &h) {
         h.zpusobUhrady = QStringLiteral("H");
         h.zaokCelkem = 0;
         // The last day without fitting: the total is still rounded to 121, but the VAT stays
         // 21.07.
         h.kdyVyhotUD = QDate(2003, 10, 31);
     }),
     {line(21, 100.31)},
     {{"CelkemVlastni", 121}, {"DPHz", 21.07}}},
    {"IssuedCashRefitsTheReducedRateFirst",
     with(issued(), [](auto &h) {
         // The table gives 121 + 11.55 = 132.55, rounded to 133. The standard rate keeps its 121
         // and the reduced rate takes the remaining 12: 12 * 0.1071 = 1.29 VAT and a base of
         // 10.71.
         h.zpusobUhrady = QStringLiteral("D");
         h.zaokCelkem = 0;
     }),
     {line(21, 100), line(12, 10.31)},
     {{"CelkemVlastni", 133}, {"DPHz", 21}, {"ZaklDPHz", 100}, {"DPHs", 1.29}, {"ZaklDPHs", 10.71}}},
    {"AdvanceEntersTheBaseBeforeTheVat",
     issued(),
     {line(21, 1000), deduction(21, -500, -86.78)},
     {{"ZaklDPHz", 500}, {"DPHz", 105}, {"CelkemVlastni", 605}}},
    {"Code9AdvanceEntersWithItsOwnVatAfterTheTotals",
     with(issued(), [](auto &h) { h.dphZaokMist = 9; }),
     {line(21, 1000), deduction(21, -500, -86.78)},
     {{"ZaklDPHz", 500}, {"DPHz", 123.22}, {"CelkemVlastni", 623.22}, {"Celkem", 623.22}, {"CaCelkemTabDPH", 1210}}},
    {"DomesticAdvanceWithoutRateIsADeduction",
     issued(),
     {line(21, 1000), deduction(std::nullopt, -300)},
     {{"ZalohyVlastni", -300}, {"Zalohy", -300}, {"CelkemBezOzn", 0}, {"CelkemVlastni", 1210}}},
    {"TaxFreeAdvanceEntersTaxFreeBase",
     issued(),
     {line(0, 1000), deduction(0, -400)},
     {{"BezDane", 600}, {"CelkemVlastni", 600}}},
    {"ReceivedForeignEuWithVatPricesExcludesTheVat",
     with(received(), [](auto &h) {
         h.foreign = true;
         h.typDPHEU = true;
         // The amounts hold VAT, which has to come off in both currencies: 121 - 21 = 100 and 3025
         // - 525 = 2500.
         h.cenySDPH = true;
         h.kurz = 25;
     }),
     {foreignLine(21, 3025, 525, 121, 21)},
     {{"Celkem", 100}, {"CelkemVlastni", 2500}}},
    {"ReceivedForeignOtherTypeWithoutVatPricesAddsTheVat",
     with(received(), [](auto &h) {
         h.foreign = true;
         h.kurz = 25;
         // Added in the invoice's currency before conversion: (100 + 21 + 0.5) * 25 = 3037.5.
         // Added afterwards it would give 3025.5. The advance without a rate does not lower either
         // total.
         h.zaokrouhleni = 0.5;
     }),
     {foreignLine(21, 2500, 525, 100, 21), deduction(std::nullopt, -1000, 0)},
     {{"Celkem", 121.5}, {"CelkemVlastni", 3037.5}}},
    {"ReceivedForeignAdvanceIsConvertedAtTheHeaderRate",
     with(received(), [](auto &h) {
         h.foreign = true;
         h.kurz = 25;
     }),
     {foreignLine(21, 2500, 525, 100, 21), with(deduction(std::nullopt, -1000), [](auto &i) { i.caCelkemC = -40; })},
     {{"Zalohy", -40}, {"ZalohyVlastni", -1000}}},
    {"IssuedForeignTotalsBothCurrencies",
     with(issued(), [](auto &h) {
         h.foreign = true;
         h.kurz = 25;
         // 121 * 25 / 1 = 3025. The advance is reported in Zalohy and ZalohyVlastni, and the
         // totals stay whole.
         h.kurzMn = 1;
     }),
     {foreignLine(21, 2500, 525, 100, 21), with(deduction(std::nullopt, -1000), [](auto &i) { i.caCelkemC = -40; })},
     {{"Celkem", 121}, {"CelkemVlastni", 3025}, {"Zalohy", -40}, {"ZalohyVlastni", -1000}}},
    {"IssuedForeignEuTypeLeavesTheVatOut",
     with(issued(), [](auto &h) {
         h.foreign = true;
         h.typDPHEU = true;
         h.kurz = 25;
     }),
     {foreignLine(std::nullopt, 2500, 0, 100, 21)},
     {{"Celkem", 100}, {"CelkemBezOznC", 100}, {"CelkemVlastni", 2500}}},
    {"ReceivedWithoutVatDateKeepsTheVatEmpty",
     with(received(), [](auto &h) {
         h.hasVatDate = false;
         // Must not surface in DPHz: without a VAT date the VAT columns of a received invoice are
         // null, not zero, while the J base is 0 and both items are counted.
         h.upravDPHz = 3;
     }),
     {line(21, 100), line(std::nullopt, 40)},
     {{"DPHz", std::nullopt}, {"DPHs", std::nullopt}, {"ZaklDPHzC", std::nullopt}, {"CelkemBezOzn", 40},
      {"ZakladDPHzJ", 0}, {"PocetPolozek", 2}}},
    {"IssuedWithoutVatDateTakesTheCorrectionsAsVat",
     with(issued(), [](auto &h) {
         h.hasVatDate = false;
         // On an issued invoice the correction alone makes up the VAT, and the rated line of 100
         // stays out of the total: 40 + 3 = 43.
         h.upravDPHz = 3;
     }),
     {line(21, 100), line(std::nullopt, 40)},
     {{"DPHz", 3}, {"DPHs", 0}, {"CelkemBezOzn", 40}, {"CelkemVlastni", 43}}},
    {"IssuedCorrectionsStayOutOfTheTableTotal",
     with(issued(), [](auto &h) { h.upravDPHz = 0.01; }),
     {line(21, 100)},
     {{"DPHz", 21.01}, {"CaCelkemTabDPH", 121}, {"CelkemVlastni", 121.01}}},
    {"ReceivedCorrectionsEnterTheTableTotal",
     with(received(), [](auto &h) { h.upravDPHz = 0.01; }),
     {line(21, 100)},
     {{"DPHz", 21.01}, {"CaCelkemTabDPH", 121.01}}},
    {"SummaryDocumentSumsTheItemsOwnBaseAndVat",
     with(issued(), [](auto &h) { h.souhrnyDoklad = true; }),
     {with(line(21, 999), [](auto &i) {
         // Base and VAT differ on purpose from the amount of 999 and from 21 % of the base, so the
         // row fails if either is recomputed.
         i.zakladDPH = 100;
         i.celkemDPH = 20.5;
     })},
     {{"ZaklDPHz", 100}, {"DPHz", 20.5}}},
    {"OwnVatProcessingLeavesTheRestInTheJColumns",
     issued(),
     {line(21, 100, 21), with(line(21, 50, 10.5), [](auto &i) { i.zpracovatDPH = true; }),
      with(line(0, 30), [](auto &i) { i.zpracovatDPH = true; })},
     {{"ZaklDPHz", 150}, {"ZakladDPHzJ", 100}, {"DPHz", 31.5}, {"DPHzJ", 21}, {"BezDane", 30}, {"BezDaneJ", 0}}},
    {"ItemAtAnotherRateCountsOnlyInTheItemCount",
     issued(),
     {line(21, 100), line(15, 100)},
     {{"ZaklDPHz", 100}, {"CelkemBezOzn", 0}, {"PocetPolozek", 2}, {"CelkemVlastni", 121}}},
    {"HeaderWithoutReducedRateDoesNotCountAnUnmarkedItemTwice",
     with(issued(), [](auto &h) { h.sazbaDPHs.reset(); }),
     {line(21, 100), line(std::nullopt, 10)},
     {{"ZaklDPHs", 0}, {"CelkemBezOzn", 10}, {"CelkemVlastni", 131}}},
    {"ReceivedDissolvedAndStockAmounts",
     with(received(), [](auto &h) { h.cenyBezDPH = true; }),
     {with(line(21, 100, 21), [](auto &i) { i.rozpustit = true; }),
      with(line(21, 50, 10.5), [](auto &i) { i.odepsat = true; })},
     {{"CelkemRozpustit", 100}, {"CelkemOdepsat", 50}}},
    {"IssuedStockItemsAreCounted",
     issued(),
     {with(line(21, 100), [](auto &i) { i.odepsat = true; }), with(line(21, 5), [](auto &i) { i.odepsat = true; }),
      line(21, 1)},
     {{"CelkemOdepsat", 2}}},
    {"IssuedTotalRoundedToHalves",
     with(issued(), [](auto &h) { h.zaokCelkem = -5; }),
     {line(21, 10.2)},
     {{"DPHz", 2.14}, {"CelkemVlastni", 12.5}}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TotalsRow; otherwise a failure prints the row's raw bytes.
void PrintTo(const TotalsRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceTotalsRows : public testing::TestWithParam<TotalsRow>
{
};

// Computes the totals once per row, then compares the named columns. A wrong value or an
// unexpected non-null column lets the loop go on to the next one.
TEST_P(InvoiceTotalsRows, GiveTheHeaderColumns)
{
    const TotalsRow &row = GetParam();
    const TInvoiceTotals totals = ComputeInvoiceTotals(row.header, row.items);
    for (const Expected &e : row.expected) {
        const Column actual = column(totals, e.column);
        if (!e.value) {
            EXPECT_FALSE(actual.has_value()) << e.column;
            continue;
        }
        // Guards the dereference below; a null where a number is expected ends the row, and its
        // later columns are not compared.
        ASSERT_TRUE(actual.has_value()) << e.column;
        // The tolerance absorbs binary noise only, so the totals have to come back already rounded
        // to halere.
        EXPECT_NEAR(*actual, *e.value, 1e-9) << e.column;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceTotalsRows, testing::ValuesIn(totalsRows),
                         [](const testing::TestParamInfo<TotalsRow> &info) { return std::string(info.param.name); });

struct CashRoundingRow
{
    const char *name;
    const char *zpusobUhrady;
    bool slovensko;
    double tableTotal;
    bool needed;
};

// Payments H, P and D count as cash, B does not, and the Slovak rules never ask for rounding.
// Whole crowns need none in either direction, but fifty halere differ by sign: 1234.50 needs none,
// while a refund of -1234.50 does. The last row adds up to half a crown from parts that binary
// cannot hold exactly, so the comparison has to be made in halere.
const CashRoundingRow cashRoundingRows[] = {
    {"WholeCrowns", "H", false, 1234.00, false},
    {"HalfCrown", "H", false, 1234.50, false},
    {"OddHalere", "H", false, 1234.37, true},
    {"RefundEndingInMinusFiftyHalere", "H", false, -1234.50, true},
    {"RefundOfWholeCrowns", "H", false, -1234.00, false},
    {"RefundWithOddHalere", "P", false, -1234.37, true},
    {"CashOnDelivery", "D", false, 10.01, true},
    {"BankTransfer", "B", false, 10.01, false},
    {"SlovakRules", "H", true, 10.01, false},
    {"HalereNotSpoiltByBinaryFractions", "H", false, 0.29 + 0.01 + 0.2, false},
};

void PrintTo(const CashRoundingRow &row, std::ostream *os)
{
    *os << row.name;
}

class CashRounding : public testing::TestWithParam<CashRoundingRow>
{
};

TEST_P(CashRounding, IsNeededOnlyForCashWithOddHalere)
{
    const CashRoundingRow &row = GetParam();
    EXPECT_EQ(NeedsCashRounding(QString::fromLatin1(row.zpusobUhrady), row.slovensko, row.tableTotal), row.needed);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CashRounding, testing::ValuesIn(cashRoundingRows),
    [](const testing::TestParamInfo<CashRoundingRow> &info) { return std::string(info.param.name); });

// An empty amount means that no amount can be given, which is distinct from zero.
struct IssuedAmountRow
{
    const char *name;
    std::optional<double> mnozstvi, jednCena, procSlevy, recyklPopl;
    std::optional<double> amount;
};

// The fee is per unit and is not discounted: 3 * 100 less 10 % is 270, plus 3 * 2 gives 276. It is
// added before the final rounding: 30 + 0.999 becomes 31.00. 2.675 is stored slightly below its
// written value, so simple rounding would give 2.67 where 2.68 is due. A missing unit price gives
// no amount even with a fee, whereas a missing quantity gives 0.
const IssuedAmountRow issuedAmountRows[] = {
    {"FeeOnARoundedLine", 3, 10.004, 0, 0.5, 31.51},
    {"DiscountAndFee", 3, 100, 10, 2, 276.00},
    {"FeeWithThirdsOfHalereIsRoundedWithTheLine", 3, 10, 0, 0.333, 31.00},
    {"HalfHalerRoundsAwayFromZero", 1, 2.675, 0, 0, 2.68},
    {"CreditLineRoundsAwayFromZero", -1, 2.675, 0, 0, -2.68},
    {"NoUnitPriceNoAmount", 3, std::nullopt, 0, 1, std::nullopt},
    {"EmptyQuantityIsZero", std::nullopt, 10, 0, 1, 0},
};

void PrintTo(const IssuedAmountRow &row, std::ostream *os)
{
    *os << row.name;
}

class IssuedItemAmounts : public testing::TestWithParam<IssuedAmountRow>
{
};

TEST_P(IssuedItemAmounts, AreWholeHalere)
{
    const IssuedAmountRow &row = GetParam();
    const std::optional<double> amount = IssuedItemAmount(row.mnozstvi, row.jednCena, row.procSlevy, row.recyklPopl);
    // Both must be present or both empty; ending here on a mismatch keeps the comparison below
    // from reading an empty expected amount.
    ASSERT_EQ(amount.has_value(), row.amount.has_value());
    if (amount) {
        EXPECT_NEAR(*amount, *row.amount, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, IssuedItemAmounts, testing::ValuesIn(issuedAmountRows),
    [](const testing::TestParamInfo<IssuedAmountRow> &info) { return std::string(info.param.name); });

struct ItemVatRow
{
    const char *name;
    // Filled by position in the rows, so a change in the order of the fields of TItemVatSettings
    // changes what the rows mean.
    TItemVatSettings settings;
    std::optional<double> rate;
    double amount;
    double vat;
    double base;
};

// 1.03 at 21 % is 0.2163: 0.22 with code -2, 0.3 when rounded up to tenths, 0.2 under the Slovak
// rules. Code -5 takes 2.1 to the nearest half, 2.0. Only an amount that includes VAT has a
// smaller base, 1000 - 173.60 = 826.40; otherwise the base is the amount itself, also where there
// is no rate.
const ItemVatRow itemVatRows[] = {
    {"OnTopOfTheBase", {false, false, -2, false}, 21, 1.03, 0.22, 1.03},
    {"ContainedInAVatInclusiveAmount", {true, false, -2, false}, 21, 1000, 173.60, 826.40},
    {"RoundedUpToTenths", {false, true, 9, false}, 21, 1.03, 0.3, 1.03},
    {"SlovakRulesRoundToTenths", {false, false, 9, true}, 21, 1.03, 0.2, 1.03},
    {"HalvesByCodeMinus5", {false, false, -5, false}, 21, 10, 2.0, 10},
    {"NoRateNoVat", {true, false, -2, false}, std::nullopt, 100, 0, 100},
};

void PrintTo(const ItemVatRow &row, std::ostream *os)
{
    *os << row.name;
}

class ItemVatAmounts : public testing::TestWithParam<ItemVatRow>
{
};

// Asks for VAT and base separately from the same inputs, so a rounding that differs between the
// two functions shows up.
TEST_P(ItemVatAmounts, FollowTheHeaderSettings)
{
    const ItemVatRow &row = GetParam();
    EXPECT_NEAR(ItemVat(row.settings, row.rate, row.amount), row.vat, 1e-9);
    EXPECT_NEAR(ItemVatBase(row.settings, row.rate, row.amount), row.base, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Rows, ItemVatAmounts, testing::ValuesIn(itemVatRows),
                         [](const testing::TestParamInfo<ItemVatRow> &info) { return std::string(info.param.name); });

// The function takes no discount at all, only quantity and unit price: 3 * 10.004 = 30.012 becomes
// 30.01. An empty quantity counts as zero.
TEST(ReceivedItemAmount, IgnoresTheDiscountAndRoundsToHalere)
{
    EXPECT_NEAR(ReceivedItemAmount(3, 10.004), 30.01, 1e-9);
    EXPECT_NEAR(ReceivedItemAmount(std::nullopt, 10), 0, 1e-9);
}

} // namespace
