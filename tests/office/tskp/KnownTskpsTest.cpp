/*
 * Pins the lookups over tax form type codes: from a code to its name, to its counterpart in
 * another year and to the Czech word for a filing kind, and from a year to its VAT codes. The
 * tests share no state; where a lookup has several cases, a local table of rows is run through it,
 * with the row's name added to the failure trace. The expected values are written out as literals,
 * so a change in the lookup tables has to be repeated here.
 */
#include "office/tskp/KnownTskps.h"

#include <gtest/gtest.h>

namespace {

TEST(KnownTaxForms, CodesHaveTheirNames)
{
    struct Row
    {
        const char *name;
        int code;
        const char *expected;
    };
    // An empty name does not mean that a code is unknown everywhere: 609904 has no name, yet the
    // last test gets the grammatical class 0 for it.
    const Row rows[] = {
        {"a VAT return of 1999", 9904, "Přiznání k DPH vz. 8"},
        {"the first of the list", 9701, "Přiznání k DPFO A vz. 1"},
        {"the last of the list", 3051, "Přiznání k DPH vz. 11 (platné do 30.4.2004)"},
        {"a name with a section sign", 136, "Přiznání k uplatnění nároku na vrácení daně podle §45a a §12a vz. 6"},
        {"a code of a grammatical class only", 609904, ""},
        {"an unknown code", 0, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TskpCodeName(row.code), QString::fromUtf8(row.expected));
    }
}

TEST(KnownTaxForms, TheCounterpartOfAFormTypeInAnotherYear)
{
    struct Row
    {
        const char *name;
        int code, sourceYear, targetYear;
        std::optional<int> expected;
    };
    // An entry in the table comes before the rule that a code stands for itself in its own year:
    // 2050 from 2002 to 2002 gives 116, not 2050. Without an entry, 9703 is its own counterpart
    // within 1997 and has none in 2000.
    const Row rows[] = {
        {"the table wins over the own year", 2050, 2002, 2002, 116},
        {"no entry for another year", 9703, 1997, 2000, std::nullopt},
        {"its own year without an entry", 9703, 1997, 1997, 9703},
        {"an entry of a later year", 2050, 2002, 2004, 3051},
        {"codes sharing a row: 7", 7, 2000, 1998, 9807},
        {"codes sharing a row: 35", 35, 2000, 1998, 9807},
        {"codes sharing a row: 179", 179, 2001, 2001, 155},
        {"a road tax form back to 1997", 5, 2000, 1997, 9705},
        {"an unknown code", 4711, 2004, 2005, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TskpYearCounterpartCode(row.code, row.sourceYear, row.targetYear), row.expected);
    }
}

TEST(KnownTaxForms, TheVatFormsOfAYearNewestFirst)
{
    // Lists compare element by element, so the order counts: 9914 has to come before 9904.
    EXPECT_EQ(VatTskpCodesOfYear(1999), (QList<int>{9914, 9904}));
    EXPECT_EQ(VatTskpCodesOfYear(2000), (QList<int>{15, 14}));
    EXPECT_EQ(VatTskpCodesOfYear(2004), (QList<int>{3051}));
    EXPECT_TRUE(VatTskpCodesOfYear(2005).isEmpty());
    EXPECT_TRUE(VatTskpCodesOfYear(1996).isEmpty());
}

TEST(KnownTaxForms, TheFilingKindsWordFollowsTheFormsName)
{
    struct Row
    {
        const char *name;
        int code, kind;
        const char *expected;
    };
    // The ending of the adjective depends on the code, not only on the kind: kRadne gives "řádné"
    // for 9701 but "řádný" for 9812. Kind 1 has no word of its own, so the fallback text passed by
    // the caller comes back.
    const Row rows[] = {
        {"a return, regular", 9701, kRadne, "řádné"},
        {"a return, supplementary", 9701, kDodatecne, "dodatečné"},
        {"an overview, corrective", 9706, kOpravne, "opravný"},
        {"a balance sheet, regular", 9812, kRadne, "řádný"},
        {"a code of no class, corrective", 4711, kOpravne, "opravný"},
        {"the range 2180 to 2186", 2183, kRadne, "řádné"},
        {"another kind leaves the text", 9701, 1, "beze změny"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FilingKindWord(row.code, row.kind, QStringLiteral("beze změny")), QString::fromUtf8(row.expected));
    }
    EXPECT_EQ(TskpGrammaticalClass(609904), 0);
    EXPECT_EQ(TskpGrammaticalClass(9812), 2);
    EXPECT_EQ(TskpGrammaticalClass(4711), -1);
}

} // namespace
