/*
 * Checks the rows offered when a unit or a price is chosen for an invoice item, using cards built
 * in memory without a database. Both functions return a flat list of texts for display, two per
 * row, and a parallel list with the value each row stands for. The two lists must keep the same
 * order, since a row's position is what links its texts to its value.
 */
#include "stock/invoices/forms/InvoiceItemChoices.h"
#include "stock/StockReaders.h"
#include "stock/operations/StockLookups.h"

#include <gtest/gtest.h>

namespace {

struct JednotkaCase
{
    const char *name;
    // Filled by position: the main unit, the two further units, then the quantities of those two.
    TCenikJednotky card;
    QStringList pairs;
    QStringList units;
};

// A card that names no further unit gives no rows at all, while one that names them without
// quantities still gives the main unit. A further unit with quantity 0 is left out and the next
// one moves up.
const JednotkaCase kJednotkaCases[] = {
    {"NoFurtherUnitNoChoice", {QStringLiteral("ks"), {}, {}, 0, 0}, {}, {}},
    {"BothFurtherUnits",
     {QStringLiteral("ks"), QStringLiteral("bal"), QStringLiteral("kar"), 10, 120},
     {QStringLiteral("ks"), QStringLiteral(" 1.000"), QStringLiteral("bal"), QStringLiteral("10.000"),
      QStringLiteral("kar"), QStringLiteral("120.000")},
     {QStringLiteral("ks"), QStringLiteral("bal"), QStringLiteral("kar")}},
    // the second row then gives the second further unit
    {"OnlyTheSecondHasAQuantity",
     {QStringLiteral("ks"), QStringLiteral("bal"), QStringLiteral("kar"), 0, 120},
     {QStringLiteral("ks"), QStringLiteral(" 1.000"), QStringLiteral("kar"), QStringLiteral("120.000")},
     {QStringLiteral("ks"), QStringLiteral("kar")}},
    {"NamedButWithoutQuantitiesOnlyTheMainUnit",
     {QStringLiteral("ks"), QStringLiteral("bal"), QStringLiteral("kar"), 0, 0},
     {QStringLiteral("ks"), QStringLiteral(" 1.000")},
     {QStringLiteral("ks")}},
};

class InvoiceJednotkaRows : public testing::TestWithParam<JednotkaCase>
{};

TEST_P(InvoiceJednotkaRows, RowsAndWhatTheyGive)
{
    const TJednotkaRows rows = JednotkaRows(GetParam().card);
    EXPECT_EQ(rows.Pairs, GetParam().pairs);
    EXPECT_EQ(rows.Units, GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(Cases, InvoiceJednotkaRows, testing::ValuesIn(kJednotkaCases),
                         [](const testing::TestParamInfo<JednotkaCase> &info) { return std::string(info.param.name); });

// All eight prices differ, so a price placed in the wrong row cannot pass unnoticed.
TCenikCeny card()
{
    TCenikCeny c;
    c.NakupniCena = 70;
    c.ProdejniCena = 100;
    c.CenaD1 = 95;
    c.CenaD2 = 90;
    c.CenaD3 = 85;
    c.CenaD4 = 80;
    c.SkladovaCena = 72.5;
    c.MC = 121;
    return c;
}

struct CenaCase
{
    const char *name;
    TInvoiceSide side;
    // Multiplies each price of the card: with 10, the stock price 72.5 becomes 725; with 0, every
    // row stays but shows zero.
    double perUnit;
    QStringList names;
    QList<double> prices;
};

// The labels contain two spaces before the D, and the comparison is exact.
const QString kD1 = QStringLiteral("Dealerská  D1"), kD2 = QStringLiteral("Dealerská  D2"),
              kD3 = QStringLiteral("Dealerská  D3"), kD4 = QStringLiteral("Dealerská  D4");

// The issued side has seven rows and leaves out the purchase price; the received side has eight
// and starts with it.
const CenaCase kCenaCases[] = {
    {"IssuedSellingFirst",
     TInvoiceSide::Issued,
     1,
     {QStringLiteral("Prodejní"), kD1, kD2, kD3, kD4, QStringLiteral("Maloobchodní"), QStringLiteral("Skladová")},
     {100, 95, 90, 85, 80, 121, 72.5}},
    {"ReceivedPurchaseFirst",
     TInvoiceSide::Received,
     1,
     {QStringLiteral("Nákupní"), QStringLiteral("Skladová"), QStringLiteral("Prodejní"), kD1, kD2, kD3, kD4,
      QStringLiteral("Maloobchodní")},
     {70, 72.5, 100, 95, 90, 85, 80, 121}},
    {"APackOfTenCostsTenUnits",
     TInvoiceSide::Issued,
     10,
     {QStringLiteral("Prodejní"), kD1, kD2, kD3, kD4, QStringLiteral("Maloobchodní"), QStringLiteral("Skladová")},
     {1000, 950, 900, 850, 800, 1210, 725}},
    {"NoUnitsPerItemEveryPriceZero",
     TInvoiceSide::Issued,
     0,
     {QStringLiteral("Prodejní"), kD1, kD2, kD3, kD4, QStringLiteral("Maloobchodní"), QStringLiteral("Skladová")},
     {0, 0, 0, 0, 0, 0, 0}},
};

class InvoiceCenaRows : public testing::TestWithParam<CenaCase>
{};

TEST_P(InvoiceCenaRows, RowsInTheSidesOrder)
{
    const CenaCase &c = GetParam();
    const TCenaRows rows = CenikCenaRows(card(), c.perUnit, c.side);
    // Guards the loop, which reads two texts per expected name.
    ASSERT_EQ(rows.Pairs.size(), 2 * c.names.size());
    for (int i = 0; i < c.names.size(); ++i) {
        EXPECT_EQ(rows.Pairs.at(2 * i), c.names.at(i));
        // Padded to six characters with two decimals: 72.5 gives " 72.50", while 1000 gives
        // "1000.00", which is longer and stays whole.
        EXPECT_EQ(rows.Pairs.at(2 * i + 1), QStringLiteral("%1").arg(c.prices.at(i), 6, 'f', 2));
    }
    // Compares doubles exactly, which works because these prices and their products have exact
    // binary values.
    EXPECT_EQ(rows.Prices, c.prices);
}

INSTANTIATE_TEST_SUITE_P(Cases, InvoiceCenaRows, testing::ValuesIn(kCenaCases),
                         [](const testing::TestParamInfo<CenaCase> &info) { return std::string(info.param.name); });

} // namespace
