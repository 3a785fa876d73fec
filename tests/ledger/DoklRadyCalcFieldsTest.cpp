/*
 * Reads the calculated fields of a stored series through the series table, and separately checks
 * the names given to document type letters. The fixture stores one series B with an agenda name,
 * an opening amount and two turnovers, and the tests compare what the calculated fields derive
 * from them. Because the values are read from the current record, a test has to locate B before it
 * asks for them.
 */
#include "ledger/DoklRadyCalcFields.h"

#include "LedgerFixture.h"

#include "data/PostingRoutines.h"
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
        // The agenda row B has to exist once addRada has run. If this assertion fails, SetUp stops
        // and the test body is not run.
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
    // The expected 221 is the first three characters of the account 221001 given to the series in
    // SetUp.
    EXPECT_EQ(value("CaSU").toString(), QStringLiteral("221"));
    EXPECT_EQ(value("CaDoklad").toString(), QStringLiteral("B0007"));
    EXPECT_EQ(value("CaNazevAgendy").toString(), QStringLiteral("Banka"));
    // The turnover is 250.25 - 400.1 = -149.85, and the balance adds the opening 1000.5 to give
    // 850.65. The tolerance is needed because 400.1 has no exact binary form.
    EXPECT_NEAR(value("CaObrat").toDouble(), -149.85, 1e-9);
    EXPECT_NEAR(value("CaZustatek").toDouble(), 850.65, 1e-9);
    // SetUp leaves the document type unset, so its name has to be empty.
    EXPECT_EQ(value("CaNazevTypuDokladu").toString(), QString());
}

TEST_F(DoklRadyCalcFields, TheBalanceFollowsAnEdit)
{
    TFTable &t = *dm->taDoklRady;
    ASSERT_TRUE(t.Locate(QStringLiteral("Rada"), QStringLiteral("B")));
    t.Edit();
    t.FieldByName(QStringLiteral("Vydej"))->SetAsFloat(0);
    PostWithoutConfirm(t);
    // With Vydej at zero the balance is 1000.5 + 250.25 = 1250.75. The value is read after the
    // post without locating B again.
    EXPECT_NEAR(value("CaZustatek").toDouble(), 1250.75, 1e-9);
}

TEST(NazevTypuDokladu, NamesEveryDocumentType)
{
    // The match is exact: a lower case "f", an unknown "X" and the doubled "FF" give an empty
    // name, the same as no type.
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
        // The names hold accented letters and are decoded as UTF-8. The types are plain ASCII, for
        // which Latin-1 is enough.
        EXPECT_EQ(NazevTypuDokladu(QString::fromLatin1(row.Typ)), QString::fromUtf8(row.Nazev));
    }
}
