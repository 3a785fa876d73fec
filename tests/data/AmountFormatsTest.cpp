#include "data/AmountFormats.h"

#include <gtest/gtest.h>

// Amounts of money show their two decimals in every grid and edit; quantities, prices and rates keep
// their own precision.
TEST(AmountFormats, MoneyFieldsAreKnownByName)
{
    const struct
    {
        const char *Name;
        bool Amount;
    } rows[] = {
        {"CelkemVlastni", true},  {"ZaklDPHz", true},  {"ZakladDPH", true}, // an invoice item's base
        {"CelkemDPH", true},                                                // an invoice item's VAT
        {"CaVyrovnanoVlastni", true}, {"CaKUhrade", true},                 // a receivable's paid and due
        {"zakladdph", true},      {"Mnozstvi", false}, {"JednCena", false}, {"SazbaDPH", false},
        {"Kurz", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(IsAmountFieldName(QString::fromLatin1(row.Name)), row.Amount);
    }
}
