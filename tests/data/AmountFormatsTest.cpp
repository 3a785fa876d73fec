#include "data/AmountFormats.h"

#include "platform/db/TField.h"
#include "platform/db/TMemTable.h"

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
        {"CaCelkemTabDPH", true}, {"CaSumZakladDPH", true},                 // an order's VAT table and bases
        {"CaCelkem", true},       {"CaDPH", true},                          // an item's total and VAT
        {"CaHodnotaSkladu", true},                                          // a card's stock value
        {"zakladdph", true},      {"Mnozstvi", false}, {"JednCena", false}, {"SazbaDPH", false},
        {"Kurz", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(IsAmountFieldName(QString::fromLatin1(row.Name)), row.Amount);
    }
}

// In a grid an amount shows its two decimals ("1652,80", not "1652,8"), a price at least two and the
// further decimals it keeps ("3,00", "10,123457"); a quantity keeps its own form.
TEST(AmountFormats, GridsShowAmountsAndPricesWithTheirDecimals)
{
    TMemTable items;
    items.FieldDefs().AddCode(QStringLiteral("CelkemC"), QStringLiteral("N"));
    items.FieldDefs().AddCode(QStringLiteral("JednCena"), QStringLiteral("N"));
    items.FieldDefs().AddCode(QStringLiteral("Mnozstvi"), QStringLiteral("N"));
    items.CreateAndOpen();
    ApplyAmountFormats(items, false);
    const struct
    {
        const char *field;
        double value;
        const char *shown;
    } rows[] = {
        {"CelkemC", 1652.8, "1652,80"},  {"JednCena", 3, "3,00"},      {"JednCena", 1652.8, "1652,80"},
        {"JednCena", 10.123457, "10,123457"}, {"JednCena", 0.125, "0,125"}, {"Mnozstvi", 20, "20"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.field);
        items.Append();
        items.FieldByName(QString::fromLatin1(row.field))->SetAsFloat(row.value);
        EXPECT_EQ(items.FieldByName(QString::fromLatin1(row.field))->DisplayText(), QString::fromUtf8(row.shown));
        items.Cancel();
    }
    TMemTable grouped;
    grouped.FieldDefs().AddCode(QStringLiteral("JednCena"), QStringLiteral("N"));
    grouped.CreateAndOpen();
    ApplyAmountFormats(grouped, true);
    grouped.Append();
    grouped.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(1652.8);
    EXPECT_EQ(grouped.FieldByName(QStringLiteral("JednCena"))->DisplayText(), QStringLiteral("1\u00A0652,80"));
}
