/*
 * Checks the choice of a collation from language driver and case sensitivity, and the lookups by
 * name within a TTableDef.
 */
#include "data/schema/TableDef.h"
#include "platform/sys/Exception.h"

#include <gtest/gtest.h>

TEST(CollationFor, MapsLanguageDriversAndCaseInsensitivity)
{
    struct Case
    {
        const char *driver;
        bool caseInsensitive;
        const char *name;
    };
    // Both Czech drivers lead to the same pair, CS and CS_CI. DBWINUS0 compares by bytes, or with
    // NOCASE when case is to be ignored.
    const Case cases[] = {
        {"anczechw", false, "CS"},  {"anczechw", true, "CS_CI"},   {"anczech", false, "CS"},
        {"anczech", true, "CS_CI"}, {"DBWINUS0", false, "BINARY"}, {"DBWINUS0", true, "NOCASE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.driver);
        EXPECT_EQ(collationName(collationFor(QString::fromLatin1(c.driver), c.caseInsensitive)),
                  QString::fromLatin1(c.name));
    }
}

TEST(CollationFor, RefusesUnknownDriver)
{
    EXPECT_THROW(collationFor(QStringLiteral("ascii"), false), Exception);
    // Driver names are compared with case, so the capitals make this one unknown, unlike the field
    // and index names below.
    EXPECT_FALSE(isKnownLanguageDriver(QStringLiteral("ANCZECHW")));
}

TEST(TTableDef, FindsFieldsAndIndexesWithoutCase)
{
    TTableDef table;
    table.name = QStringLiteral("Ltexty.DB");
    table.fields = {{QStringLiteral("Klic"), TFieldCode::Long, 0, false},
                    {QStringLiteral("Text"), TFieldCode::Alpha, 255, false}};
    table.indexes = {{QStringLiteral("Klic"), {QStringLiteral("Klic")}, false, true, false, true, 256}};
    EXPECT_EQ(table.baseName(), QStringLiteral("Ltexty"));
    // Field numbers start at 1, which leaves 0 free to mean that there is no such field.
    EXPECT_EQ(table.fieldNumber(QStringLiteral("TEXT")), 2);
    EXPECT_EQ(table.fieldNumber(QStringLiteral("Nazev")), 0);
    EXPECT_EQ(table.field(QStringLiteral("nazev")), nullptr);
    ASSERT_NE(table.index(QStringLiteral("klic")), nullptr);
    EXPECT_TRUE(table.index(QStringLiteral("klic"))->descending);
}
