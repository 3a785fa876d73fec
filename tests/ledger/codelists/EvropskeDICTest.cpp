/*
 * Checks how domestic tax numbers are turned into the European form, first for single values and
 * then for the whole address book. The second test stores partners, runs the conversion on the
 * open data module and reads the results back through SQL, so it sees what was really stored. It
 * also checks that the address table keeps its current record and settings.
 */
#include "tests/ledger/codelists/CodeListsFixture.h"

#include "ledger/codelists/EvropskeDIC.h"

#include "lib/datasets/FDBTable.h"

namespace {

struct DicRow
{
    const char *name;
    const char *stat;
    const char *dic;
    const char *expected;
};

class EvropskeDICRows : public testing::TestWithParam<DicRow>
{};

TEST_P(EvropskeDICRows, Converts)
{
    EXPECT_EQ(EvropskeDIC(QString::fromUtf8(GetParam().stat), QString::fromUtf8(GetParam().dic)),
              QString::fromUtf8(GetParam().expected));
}

// The country decides whether a number is converted at all, the shape decides how. 123-45678901
// loses the part before the dash and becomes CZ45678901; 1234567890/123 loses the part after the
// slash and becomes SK1234567890, even when the country says CZ. An empty country counts as
// domestic.
INSTANTIATE_TEST_SUITE_P(Rows, EvropskeDICRows,
                         testing::Values(DicRow{"CzechNumber", "CZ", "123-45678901", "CZ45678901"},
                                         DicRow{"SlovakNumber", "SK", "1234567890/123", "SK1234567890"},
                                         DicRow{"AlreadyEuropean", "CZ", "CZ45678901", "CZ45678901"},
                                         DicRow{"ForeignPartnerSkipped", "D", "123-45678901", "123-45678901"},
                                         DicRow{"NoCountryIsDomestic", "", "123-45678901", "CZ45678901"},
                                         DicRow{"CzechWithDiacriticsLowerCase", "čr", "123-45678901", "CZ45678901"},
                                         DicRow{"OldSlovakCountryCode", "SR", "1234567890/123", "SK1234567890"},
                                         DicRow{"ShapeChoosesThePrefix", "CZ", "1234567890/123", "SK1234567890"},
                                         DicRow{"EmptyStaysEmpty", "CZ", "", ""}),
                         [](const testing::TestParamInfo<DicRow> &info) { return std::string(info.param.name); });

class UpravDIC : public CodeListsFixture
{
protected:
    QString dic(const QString &firma)
    {
        return dm->dbS()->SelectValue(QStringLiteral("SELECT DIC FROM LADRESY WHERE Firma = ?"), {firma}).toString();
    }
};

TEST_F(UpravDIC, ConvertsTheAddressBookAndKeepsTheCurrentPartner)
{
    // The three partners cover a Czech number, a Slovak-shaped number without a country and a
    // foreign partner whose number must stay as it is.
    storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("1")},
                                         {QStringLiteral("Stat"), QStringLiteral("CZ")},
                                         {QStringLiteral("DIC"), QStringLiteral("123-45678901")}});
    storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("2")},
                                         {QStringLiteral("DIC"), QStringLiteral("1234567890/123")}});
    storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("3")},
                                         {QStringLiteral("Stat"), QStringLiteral("D")},
                                         {QStringLiteral("DIC"), QStringLiteral("123-45678901")}});
    TFTable &t = *dm->taAdresy;
    if (!t.Active())
        t.Open();
    // Reads the rows stored above into the table, which may have been open before they were added.
    t.Refresh();
    // The middle partner is made current, so a conversion that ended on the first or last record
    // would be noticed.
    ASSERT_TRUE(t.Locate(QStringLiteral("Firma"), QStringLiteral("2")));
    // Remembered because the conversion must leave this setting as it found it, whatever its value
    // was.
    const bool confirm = t.ConfirmUsrPost;
    UpravDICNaEvropsky(*dm);
    EXPECT_EQ(dic(QStringLiteral("1")), QStringLiteral("CZ45678901"));
    EXPECT_EQ(dic(QStringLiteral("2")), QStringLiteral("SK1234567890"));
    EXPECT_EQ(dic(QStringLiteral("3")), QStringLiteral("123-45678901"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("Firma"))->AsString(), QStringLiteral("2"));
    EXPECT_EQ(t.ConfirmUsrPost, confirm);
    EXPECT_FALSE(t.Database()->InTransaction());
}

} // namespace
