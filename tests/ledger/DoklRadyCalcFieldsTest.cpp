#include "ledger/DoklRadyCalcFields.h"

#include "LedgerFixture.h"

#include "data/AmountFormats.h"
#include "data/PostingRoutines.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"

#include <gtest/gtest.h>

namespace {

class DoklRadyCalcFields : public LedgerFixture
{
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        addRada(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("0007"), QStringLiteral("221001"));
        TFTable &agendy = *dm->taAgendy;
        ASSERT_TRUE(agendy.Locate(QStringLiteral("Agenda"), QStringLiteral("B")));
        agendy.Edit();
        agendy.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Banka"));
        PostWithoutConfirm(agendy);
        TFTable &t = *dm->taDoklRady;
        ASSERT_TRUE(t.Locate(QStringLiteral("Rada"), QStringLiteral("B")));
        t.Edit();
        t.FieldByName(QStringLiteral("PS"))->SetAsFloat(1000.5);
        t.FieldByName(QStringLiteral("Prijem"))->SetAsFloat(250.25);
        t.FieldByName(QStringLiteral("Vydej"))->SetAsFloat(400.1);
        PostWithoutConfirm(t);
    }
    QVariant value(const char *field) { return dm->taDoklRady->FieldByName(field)->Value(); }
};

} // namespace

TEST_F(DoklRadyCalcFields, ABankSeriesShowsItsNamesAndBalance)
{
    ASSERT_TRUE(dm->taDoklRady->Locate(QStringLiteral("Rada"), QStringLiteral("B")));
    EXPECT_EQ(value("CaSU").toString(), QStringLiteral("221"));
    EXPECT_EQ(value("CaDoklad").toString(), QStringLiteral("B0007"));
    EXPECT_EQ(value("CaNazevAgendy").toString(), QStringLiteral("Banka"));
    EXPECT_NEAR(value("CaObrat").toDouble(), -149.85, 1e-9);
    EXPECT_NEAR(value("CaZustatek").toDouble(), 850.65, 1e-9);
    EXPECT_EQ(value("CaNazevTypuDokladu").toString(), QString());
}

TEST_F(DoklRadyCalcFields, TheBalanceFollowsAnEdit)
{
    TFTable &t = *dm->taDoklRady;
    ASSERT_TRUE(t.Locate(QStringLiteral("Rada"), QStringLiteral("B")));
    t.Edit();
    t.FieldByName(QStringLiteral("Vydej"))->SetAsFloat(0);
    PostWithoutConfirm(t);
    EXPECT_NEAR(value("CaZustatek").toDouble(), 1250.75, 1e-9);
}

TEST(NazevTypuDokladu, NamesEveryDocumentType)
{
    const struct
    {
        const char *Typ;
        const char *Nazev;
    } rows[] = {{"F", "Faktura"},
                {"D", "Dobropis"},
                {"Z", "Zálohová faktura"},
                {"P", "Proforma faktura"},
                {"J", "Celní deklarace - JCD"},
                {"O", "Přijatá objednávka"},
                {"V", "Vystavená objednávka"},
                {"N", "Skladová příjemka"},
                {"R", "Skladová výdejka"},
                {"S", "Převod mezi sklady"},
                {"I", "Inventura"},
                {"", ""},
                {"f", ""},
                {"X", ""},
                {"FF", ""}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Typ);
        EXPECT_EQ(NazevTypuDokladu(QString::fromLatin1(row.Typ)), QString::fromUtf8(row.Nazev));
    }
}

namespace {

struct CalcAmountRow
{
    const char *name;
    TFTable *TdmL::*table;
    const char *field;
};

class CalculatedAmounts : public DoklRadyCalcFields, public testing::WithParamInterface<CalcAmountRow>
{};

} // namespace

// A balance or turnover the list computes reads like the stored amounts beside it: "2 220,00", never "2220".
TEST_P(CalculatedAmounts, ShowInTheStoredAmountsFormat)
{
    const CalcAmountRow &row = GetParam();
    TFTable &table = *(dm.get()->*row.table);
    if (!table.Active())
        table.Open();
    table.First();
    const TField *field = table.FieldByName(QString::fromLatin1(row.field));
    EXPECT_EQ(field->DisplayFormat(), QString::fromLatin1(AmountDisplayFormat(dm->SepThousand())));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CalculatedAmounts,
    testing::Values(CalcAmountRow{"series_balance", &TdmL::taDoklRady, "CaZustatek"},
                    CalcAmountRow{"series_turnover", &TdmL::taDoklRady, "CaObrat"},
                    CalcAmountRow{"chart_balance", &TdmL::taRozvrh, "CaZustatek"},
                    CalcAmountRow{"chart_opening", &TdmL::taRozvrh, "CaPS"},
                    CalcAmountRow{"chart_turnover", &TdmL::taRozvrh, "CaObrat"},
                    CalcAmountRow{"chart_debit_balance", &TdmL::taRozvrh, "CaZustatekMD"},
                    CalcAmountRow{"chart_credit_balance", &TdmL::taRozvrh, "CaZustatekD"},
                    CalcAmountRow{"kind_difference", &TdmL::taDruhy, "CaRozdil"}),
    [](const testing::TestParamInfo<CalcAmountRow> &info) { return std::string(info.param.name); });
