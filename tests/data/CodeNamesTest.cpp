/*
 * Checks the functions that turn stored codes into the Czech texts shown to the user. Plain
 * lookups share one parameterized test, fed from a table with a row for each list. The separate
 * tests cover functions whose result depends on more than an exact code: a first letter, a
 * direction with flags, or two texts returned together.
 */
#include "data/CodeNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One row per code list: a code of the list, its name, and what a code outside the list gets. Codes
// compare exactly, so the same code in small letters is outside the list.
struct CodeList
{
    const char *name;
    // A plain function pointer, so a row can only hold a function that takes one string and
    // returns one.
    QString (*get)(const QString &);
    const char *code;
    const char *text;
    // The fallback differs by list: a word such as "Neurčeno", the list's own default such as
    // "Ne", or an empty text.
    const char *unknown;
};

// GoogleTest finds this by argument type and prints the row's name in failures instead of its raw
// bytes.
void PrintTo(const CodeList &row, std::ostream *os)
{
    *os << row.name;
}

class CodeNames : public testing::TestWithParam<CodeList>
{};

// Each row needs a code with a capital letter, since the lower-case form has to differ from it to
// count as unknown. A null string and "#" must reach the same fallback.
TEST_P(CodeNames, KnownCodeHasItsNameAndAnyOtherGetsTheListsFallback)
{
    const CodeList &row = GetParam();
    const QString code = QString::fromUtf8(row.code);
    EXPECT_EQ(row.get(code), QString::fromUtf8(row.text));
    EXPECT_EQ(row.get(code.toLower()), QString::fromUtf8(row.unknown));
    EXPECT_EQ(row.get(QString()), QString::fromUtf8(row.unknown));
    EXPECT_EQ(row.get(QStringLiteral("#")), QString::fromUtf8(row.unknown));
}

// The closing lambda makes the row's name part of the test name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, CodeNames,
    testing::Values(CodeList{"Agenda", GetAgendaSText, "PF", "Přijaté faktury", "Neurčeno"},
                    CodeList{"SklDoklad", GetTypSklDokladuText, "S", "Skladový převod", "Neurčeno"},
                    CodeList{"Polozka", GetTypPolozkyText, "L", "Služba", "Neurčeno"},
                    CodeList{"StavObjednavky", GetStavObjednavkyText, "C", "Částečně vyřízená", "Nevyřízená"},
                    CodeList{"Uctovano", GetUctovanoText, "R", "Ručně", "Ne"},
                    CodeList{"TypDokladu", GetTypDokladuText, "J", " Celní deklarace (JCD) ", ""},
                    CodeList{"TypPlneni", GetTypPlneniText, "U", "uskutečněné plnění", ""},
                    CodeList{"Intrastat", GetIntrastatJednotkaText, "KSD", "Kilogram 90% suché substance", ""}),
    [](const testing::TestParamInfo<CodeList> &info) { return std::string(info.param.name); });

TEST(CodeNamesRules, OnlyTheFirstLetterNamesTheKindOfItem)
{
    EXPECT_EQ(GetTypPolozkyText(QStringLiteral("Zbozi")), QStringLiteral("Zboží"));
    EXPECT_EQ(GetTypPolozkyText(QStringLiteral("Z")), QStringLiteral("Zboží"));
}

// Opening stock is decided first, then transfer, then direction. Direction 5 with both flags set
// is therefore "Počáteční stav", while 0 with only the transfer flag is a transfer out, because
// just a positive direction counts as in.
TEST(CodeNamesRules, StockMovementKindFirstRuleWins)
{
    const struct
    {
        const char *name;
        int smer;
        bool pocatecni, prevod;
        const char *text;
    } cases[] = {
        {"zero direction is an issue", 0, false, false, "Výdej ze skladu"},
        {"opening stock wins over a transfer", 5, true, true, "Počáteční stav"},
        {"opening stock whatever the direction", -1, true, false, "Počáteční stav"},
        {"transfer in", 1, false, true, "Převod mezi sklady příjem"},
        {"transfer with zero direction is out", 0, false, true, "Převod mezi sklady výdej"},
        {"transfer out", -3, false, true, "Převod mezi sklady výdej"},
        {"receipt", 1, false, false, "Příjem na sklad"},
        {"issue", -1, false, false, "Výdej ze skladu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetPohybText(c.smer, c.pocatecni, c.prevod), QString::fromUtf8(c.text))
            << c.smer << c.pocatecni << c.prevod;
    }
}

// The partner is the first output and the caption the second; both are strings, so swapping them
// would still compile. The blanks around belong to the texts.
TEST(CodeNamesRules, OrderCaptionAndPartnerWithBlanksAround)
{
    QString partner, caption;
    GetObjednavkaTexts(QStringLiteral("V"), partner, caption);
    EXPECT_EQ(caption, QStringLiteral(" Vystavená objednávka "));
    EXPECT_EQ(partner, QStringLiteral(" Dodavatel "));
    GetObjednavkaTexts(QStringLiteral("P"), partner, caption);
    EXPECT_EQ(caption, QStringLiteral(" Přijatá objednávka "));
    EXPECT_EQ(partner, QStringLiteral(" Odběratel "));
}

TEST(CodeNamesRules, FinishedDocument)
{
    EXPECT_EQ(GetUkoncenoText(true), QStringLiteral(" Ukončený doklad "));
    EXPECT_EQ(GetUkoncenoText(false), QStringLiteral(" Rozpracovaný doklad "));
}

} // namespace
