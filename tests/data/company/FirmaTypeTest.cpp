/*
 * Checks what a company derives from its organisation type text: the predicates, the kind of books
 * and the display name. A table gives the expected results for the known letters, and for an
 * unknown, an empty, a lower-case and a two-letter text. A text that fits no known type still
 * counts as double-entry in GetAccountingKind, although IsPU is false for it.
 */
#include "data/company/TBoFirma.h"

#include <gtest/gtest.h>

namespace {
struct TypeCase
{
    const char *typ;
    bool ju, pu, domacnost;
    TAccountingKind kind;
    const char *name;
};

const TypeCase typeCases[] = {
    {"H", false, false, true, TAccountingKind::akHousehold, "Domácí účetnictví"},
    {"J", true, false, false, TAccountingKind::akSingleEntry, "Daňová evidence pro podnikatele"},
    {"C", true, false, false, TAccountingKind::akSingleEntry, "Jednoduché účetnictví pro nevýdělečné organizace"},
    {"P", false, true, false, TAccountingKind::akDoubleEntry, "Účetnictví pro podnikatele"},
    {"N", false, true, false, TAccountingKind::akDoubleEntry, "Účetnictví pro nevýdělečné organizace"},
    {"R", false, true, false, TAccountingKind::akDoubleEntry, "Podvojné účetnictví pro rozpočtové organizace"},
    {"V", false, true, false, TAccountingKind::akDoubleEntry, "Podvojné účetnictví pro příspěvkové organizace"},
    {"X", false, false, false, TAccountingKind::akDoubleEntry, "Neznámý typ účetnictví"},
    {"", false, false, false, TAccountingKind::akDoubleEntry, "Neznámý typ účetnictví"},
    {"p", false, false, false, TAccountingKind::akDoubleEntry, "Neznámý typ účetnictví"},
    // The name looks at the first letter alone; the predicates at the whole text.
    {"PX", false, false, false, TAccountingKind::akDoubleEntry, "Účetnictví pro podnikatele"},
};

TEST(FirmaType, PredicatesNamesAndKindOfBooks)
{
    for (const TypeCase &c : typeCases) {
        SCOPED_TRACE(c.typ);
        // No table object is needed, as everything checked here follows from TypOrganizace alone.
        TBoFirma firma(nullptr);
        firma.TypOrganizace = QString::fromUtf8(c.typ);
        EXPECT_EQ(firma.IsJU(), c.ju);
        EXPECT_EQ(firma.IsPU(), c.pu);
        EXPECT_EQ(firma.IsDomacnost(), c.domacnost);
        EXPECT_EQ(firma.GetAccountingKind(), c.kind);
        EXPECT_EQ(firma.GetTypOrganizaceName(), QString::fromUtf8(c.name));
        // These calls and the letters below are paired by position, so both must keep the same
        // order. A predicate holds only if the whole text is its letter, so for "PX" and "p" all
        // six are false.
        const bool exact[] = {firma.IsTypJ(), firma.IsTypC(), firma.IsTypP(),
                              firma.IsTypN(), firma.IsTypR(), firma.IsTypV()};
        const char letters[] = {'J', 'C', 'P', 'N', 'R', 'V'};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(exact[i], firma.TypOrganizace == QLatin1Char(letters[i])) << letters[i];
    }
}
} // namespace
