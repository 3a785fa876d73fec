/*
 * Pins how single values become lines of a key, an equals sign and a text, and how such lines are
 * framed as the complete text of a form. TTskpValues gathers one line per call and keeps the order
 * of the calls; TskpValueText then adds the head and the end. Decimal numbers follow the default
 * locale of the process, so that has to be set before any of them is written.
 */
#include "office/tskp/TskpValueWriter.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The workstation's locale of a Czech office for one test, restored afterwards.
class CzechLocale
{
public:
    // m_saved is constructed before this body runs, and a default-constructed QLocale takes over
    // the current default. It therefore holds the old locale, not the Czech one set here.
    CzechLocale() { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic)); }
    ~CzechLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

struct KeyLineCase
{
    const char *name;
    std::function<void(TTskpValues &)> write;
    const char *line;
};

// Each way of writing a value gives its line; numbers in the Czech form.
TEST(TskpValueWriter, EachKindOfValueGivesItsLine)
{
    // This has to be a named variable: a temporary would restore the old locale at the end of the
    // statement, before the first number is written.
    CzechLocale czech;
    // Without a third argument a number is rounded to a whole one, halves away from zero: -2.5
    // becomes -3, where rounding to even would give -2. With -2 the fraction of 37.5 survives. A
    // small negative such as -0.2 must come out as 0, without the minus sign. Texts are taken over
    // unchanged, including spaces and equals signs, so a line has to be split at its first equals
    // sign.
    const KeyLineCase cases[] = {
        {"TextAsItIs", [](TTskpValues &v) { v.AddTskpValue(QStringLiteral("Jmeno"), QStringLiteral(" Jan = A ")); }, "Jmeno= Jan = A "},
        {"EmptyText", [](TTskpValues &v) { v.AddTskpValue(QStringLiteral("Titul"), QString()); }, "Titul="},
        {"HalfUpToWhole", [](TTskpValues &v) { v.AddTskpFloat(QStringLiteral("R1"), 12345.5); }, "R1=12346"},
        {"HalfAwayFromZero", [](TTskpValues &v) { v.AddTskpFloat(QStringLiteral("R1"), -2.5); }, "R1=-3"},
        {"WholeWithoutDecimals", [](TTskpValues &v) { v.AddTskpFloat(QStringLiteral("R1"), 12345.0); }, "R1=12345"},
        {"NoThousandsSeparator", [](TTskpValues &v) { v.AddTskpFloat(QStringLiteral("R1"), 1234567.0); }, "R1=1234567"},
        {"TenthsWithACzechComma", [](TTskpValues &v) { v.AddTskpFloat(QStringLiteral("H"), 37.5, -2); }, "H=37,5"},
        {"NoTrailingZeros", [](TTskpValues &v) { v.AddTskpFloat(QStringLiteral("D"), 5.0, -1); }, "D=5"},
        {"NegativeZeroIsZero", [](TTskpValues &v) { v.AddTskpFloat(QStringLiteral("R1"), -0.2); }, "R1=0"},
        {"Integer", [](TTskpValues &v) { v.AddTskpInt(QStringLiteral("PocDeti"), 2); }, "PocDeti=2"},
        {"True", [](TTskpValues &v) { v.AddTskpBool(QStringLiteral("M1"), true); }, "M1=1"},
        {"False", [](TTskpValues &v) { v.AddTskpBool(QStringLiteral("M1"), false); }, "M1=0"},
        {"Date", [](TTskpValues &v) { v.AddTskpDate(QStringLiteral("Od"), QDate(2006, 3, 10)); }, "Od=10.3.2006"},
        {"NoDate", [](TTskpValues &v) { v.AddTskpDate(QStringLiteral("Od"), QDate()); }, "Od="},
    };
    for (const KeyLineCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so the comparison of the whole list also proves that one
        // call adds exactly one line.
        TTskpValues v;
        c.write(v);
        EXPECT_EQ(v.Lines(), QStringList{QString::fromUtf8(c.line)});
    }
}

// The frame byte for byte: head, values in the order written, the empty line and the comment; a form
// without a comment ends with the empty line.
TEST(TskpValueWriter, TheFrameAroundTheValues)
{
    TTskpValues v;
    v.AddTskpValue(QStringLiteral("B"), QStringLiteral("2"));
    v.AddTskpValue(QStringLiteral("A"), QStringLiteral("1"));
    // B is added before A and stays first: the lines are not sorted, unlike the items of a body
    // read from text.
    EXPECT_EQ(TskpValueText(QStringLiteral("no_04ELDP"), v, QStringLiteral("Jan Novák")),
              QStringLiteral("[FormHead]\r\nDefID=no_04ELDP\r\n[Values]\r\nB=2\r\nA=1\r\n\r\n[Comment]\r\nJan Novák\r\n"));
    EXPECT_EQ(TskpValueText(QStringLiteral("nj_05VZPPrehlPlatPojist"), v, std::nullopt),
              QStringLiteral("[FormHead]\r\nDefID=nj_05VZPPrehlPlatPojist\r\n[Values]\r\nB=2\r\nA=1\r\n\r\n"));
    // A comment that is present but empty is not the same as none. QString() still fills the
    // optional, so the [Comment] section is written with an empty line, while std::nullopt above
    // leaves the section out.
    EXPECT_EQ(TskpValueText(QStringLiteral("X"), TTskpValues(), QString()),
              QStringLiteral("[FormHead]\r\nDefID=X\r\n[Values]\r\n\r\n[Comment]\r\n\r\n"));
}

} // namespace
