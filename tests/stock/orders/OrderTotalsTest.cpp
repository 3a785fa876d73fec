#include "stock/orders/OrderTotals.h"

#include "lib/util/QGGenUtils.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TOrderItemAmounts item(double celkem, std::optional<double> sazba)
{
    TOrderItemAmounts i;
    i.celkem = celkem;
    i.sazba = sazba;
    return i;
}

TOrderTotalsRules rates(std::optional<double> z, std::optional<double> s)
{
    TOrderTotalsRules r;
    r.sazbaZ = z;
    r.sazbaS = s;
    r.zaokCelkem = -2;
    return r;
}

} // namespace

// The order's state follows its items' states.
TEST(OrderState, FromItems)
{
    const struct
    {
        const char *name;
        QStringList items;
        const char *stav;
    } rows[] = {
        {"no items", {}, "N"},
        {"all not fulfilled", {"N", "N"}, "N"},
        {"fulfilled and not", {"V", "N"}, "C"},
        {"all fulfilled", {"V", "V"}, "V"},
        {"one partly", {"V", "C"}, "C"},
        {"partly only", {"C", "C"}, "C"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(OrderStavFromItems(row.items), QString::fromLatin1(row.stav)) << row.name;
}

// A typed state is one of C, N and V by its first letter; an empty one is none.
TEST(OrderState, TypedStates)
{
    const struct
    {
        const char *stav;
        bool valid;
    } rows[] = {{"", false}, {"N", true}, {"C", true}, {"V", true}, {"VX", true}, {"X", false}, {"n", false}};
    for (const auto &row : rows)
        EXPECT_EQ(IsOrderStav(QString::fromLatin1(row.stav)), row.valid) << row.stav;
}

// Items at the standard, reduced and zero rate and without a rate each go to their column; an item at a
// rate the order does not know goes to none, so the order's total leaves it out.
TEST(OrderTotals, EachRateToItsColumn)
{
    const TOrderTotals t = ComputeOrderTotals(
        rates(21, 15), {item(100, 21), item(50, 15), item(30, 0), item(20, std::nullopt), item(10, 10)});
    EXPECT_EQ(t.zaklDPHz, 100);
    EXPECT_EQ(t.dphz, 21);
    EXPECT_EQ(t.zaklDPHs, 50);
    EXPECT_EQ(t.dphs, 7.5);
    EXPECT_EQ(t.bezDane, 30);
    EXPECT_EQ(t.celkemBezOzn, 20);
    EXPECT_EQ(t.pocetPolozek, 5);
    EXPECT_DOUBLE_EQ(t.celkem, 100 + 21 + 50 + 7.5 + 30 + 20);
}

// With an empty reduced rate an item at rate 0 is an item without tax, not one at the reduced rate.
TEST(OrderTotals, ZeroRateWithoutAReducedRate)
{
    const TOrderTotals t = ComputeOrderTotals(rates(21, std::nullopt), {item(40, 0), item(100, 21)});
    EXPECT_EQ(t.bezDane, 40);
    EXPECT_EQ(t.zaklDPHs, 0);
    EXPECT_EQ(t.dphs, 0);
    EXPECT_DOUBLE_EQ(t.celkem, 40 + 100 + 21);
}

// Prices with VAT: the VAT is the part of the sum of the rate's items, and the base is that sum less it.
TEST(OrderTotals, PricesWithVat)
{
    TOrderTotalsRules r = rates(21, 12);
    r.cenySDPH = true;
    const TOrderTotals t = ComputeOrderTotals(r, {item(121, 21)});
    EXPECT_EQ(t.dphz, CalcDphFromCelkem(false, false, false, 21, 121, 0));
    EXPECT_DOUBLE_EQ(t.zaklDPHz, 121 - t.dphz);
    EXPECT_EQ(t.celkem, 121);
}

// A foreign order totals its items in its own currency: the items' foreign amounts and VAT.
TEST(OrderTotals, ForeignOrder)
{
    TOrderTotalsRules r = rates(21, 12);
    r.foreign = true;
    TOrderItemAmounts taxed = item(2500, 21);
    taxed.celkemC = 100;
    taxed.celkemDPHC = 21;
    TOrderItemAmounts untaxed = item(250, std::nullopt);
    untaxed.celkemC = 10;
    const TOrderTotals t = ComputeOrderTotals(r, {taxed, untaxed});
    EXPECT_EQ(t.celkemBezOznC, 10);
    EXPECT_EQ(t.celkem, 131);
}

// The order's total is rounded to the order it names.
TEST(OrderTotals, TotalRounding)
{
    TOrderTotalsRules r = rates(21, 12);
    r.zaokCelkem = 0;
    EXPECT_EQ(ComputeOrderTotals(r, {item(10.4, std::nullopt)}).celkem, 10);
    EXPECT_EQ(ComputeOrderTotals(r, {item(10.5, std::nullopt)}).celkem, 11);
}
