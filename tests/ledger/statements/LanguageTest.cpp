/*
 * Takes formulas through the layers of the statement language: first the lexer alone, then the
 * parser, then checking and evaluation against a small chart of accounts and rows, and last the
 * account balances by themselves. The larger tests loop over tables of named rows, and
 * SCOPED_TRACE puts the row's name into a failure, so a new case is usually one more table line.
 * Error texts are compared whole, with their Czech wording and line breaks. A formula has to parse
 * before its tree can be checked or evaluated, and the expected numbers follow from the accounts
 * and rows that SetUp stores.
 */
#include "LanguageFixture.h"

#include "platform/sys/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected texts hold Czech letters as UTF-8; read as Latin-1, a letter such as ř would turn into
// two characters and no comparison would match.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The tree as text: leaves by their kind and text, operators around their operands.
QString shape(const TEvalNode *node)
{
    // A missing child prints as _, which keeps a prefix sign apart from a difference: -2 is (- _
    // 2), while a - b is (- A B).
    if (!node)
        return QStringLiteral("_");
    if (!node->Left && !node->Right)
        return node->Token.Text;
    // One arg call fills all three places at once, whereas chained calls would also search the
    // texts already filled in for place markers. A function call is a node whose own text is the
    // opening parenthesis, hence GRZ(R1) prints as (( GRZ R1).
    return QStringLiteral("(%1 %2 %3)").arg(node->Token.Text, shape(node->Left.get()), shape(node->Right.get()));
}

QList<TTokenKind> kindsOf(const QString &text, QStringList *texts = nullptr)
{
    TStatementLexer lexer(text);
    QList<TTokenKind> kinds;
    // tkEnd stops the loop and is not collected, so an expected list holds only the tokens before
    // the end.
    for (TToken t = lexer.Next(); t.Kind != tkEnd; t = lexer.Next()) {
        kinds << t.Kind;
        if (texts)
            *texts << t.Text;
    }
    return kinds;
}

TEST(StatementTokens, ReadAsTheLanguageDefinesThem)
{
    struct Row
    {
        const char *name;
        const char *text;
        QList<TTokenKind> kinds;
        QStringList texts;
    };
    // A digit does not settle the kind of a token; what follows the full stop or colon does: 1..5
    // is integer, range, integer, 1.5 is a real, 1.5.2005 a date, and 10.x falls back to integer,
    // dot, name. An exponent admits a minus but no plus, so 1E+3 splits into four tokens.
    // Backslashes are doubled for C++: the lexer sees '\65' and yields the character with code 65,
    // A.
    const Row rows[] = {
        {"names are upper-cased", "r10+u311", {tkIdent, tkPlus, tkIdent}, {"R10", "+", "U311"}},
        {"a Czech letter belongs to a name", "ř10", {tkIdent}, {u("Ř10")}},
        {"DIV and MOD are keywords in any case", "div Mod", {tkDiv, tkMod}, {"DIV", "MOD"}},
        {"a range between integers", "1..5", {tkInteger, tkRange, tkInteger}, {"1", "..", "5"}},
        {"a real", "1.5", {tkReal}, {"1.5"}},
        {"a date", "1.5.2005", {tkDate}, {"1.5.2005"}},
        {"a time", "12:30", {tkTime}, {"12:30"}},
        {"a time with seconds and fraction", "12:30:15.5", {tkTime}, {"12:30:15.5"}},
        {"an exponent", "1E-3", {tkReal}, {"1E-3"}},
        {"an exponent takes no plus", "1E+3", {tkInteger, tkIdent, tkPlus, tkInteger}, {"1", "E", "+", "3"}},
        {"a number before a lone full stop", "10.x", {tkInteger, tkDot, tkIdent}, {"10", ".", "X"}},
        {"a doubled quote", "'a''b'", {tkString}, {"a'b"}},
        {"a character code", "'\\65'", {tkString}, {"A"}},
        {"a doubled backslash", "'\\\\'", {tkString}, {"\\"}},
        {"another backslash stays", "'\\x'", {tkString}, {"\\x"}},
        {"a backslash before the closing quote stays", "'a\\'", {tkString}, {"a\\"}},
        {"nested comments are skipped", "{a{b}c} 1", {tkInteger}, {"1"}},
        {"a carriage return never reaches a token", "R1\r\n+\tR2", {tkIdent, tkPlus, tkIdent}, {"R1", "+", "R2"}},
        {"operators of two and three characters",
         "<> <= <=> => >= < > = ..",
         {tkNe, tkLe, tkEquiv, tkImplies, tkGe, tkLt, tkGt, tkEq, tkRange},
         {"<>", "<=", "<=>", "=>", ">=", "<", ">", "=", ".."}},
        {"single-character operators",
         "&(),-/^|*+",
         {tkAnd, tkLParen, tkRParen, tkComma, tkMinus, tkSlash, tkNot, tkOr, tkStar, tkPlus},
         {"&", "(", ")", ",", "-", "/", "^", "|", "*", "+"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QStringList texts;
        EXPECT_EQ(kindsOf(u(row.text), &texts), row.kinds);
        EXPECT_EQ(texts, row.texts);
    }
}

TEST(StatementTokens, ConstantsCarryTheirValues)
{
    struct Row
    {
        const char *name;
        const char *text;
        TTokenKind kind;
        double value;
    };
    // Dates count days from 30 December 1899 as day 0, which makes 1.1.2005 day 38353. Times are
    // fractions of a day: 6:00:00 is 6 / 24 = 0.25.
    const Row rows[] = {
        {"an integer", "311", tkInteger, 311},
        {"a real", "2.75", tkReal, 2.75},
        {"a real with an exponent", "25E-1", tkReal, 2.5},
        {"a date in days since the end of 1899", "1.1.2005", tkDate, 38353},
        {"a two-digit year of this century", "1.1.05", tkDate, 38353},
        {"half a day", "12:00", tkTime, 0.5},
        {"a time with seconds", "6:00:00", tkTime, 0.25},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TStatementLexer lexer(u(row.text));
        const TToken t = lexer.Next();
        EXPECT_EQ(t.Kind, row.kind);
        // An integer token carries its value in Int, the real, date and time tokens in Real, so
        // the field to read depends on the kind.
        EXPECT_DOUBLE_EQ(t.Kind == tkInteger ? t.Int : t.Real, row.value);
        EXPECT_FALSE(lexer.Error());
    }
}

TEST(StatementTokens, LexicalErrorsAreReportedWithTheirTexts)
{
    struct Row
    {
        const char *name;
        const char *text;
        const char *message;
    };
    // The reported position is one past the offending character: # is the third character of "1 #
    // 2" and is reported at 4, and on the second line of the next formula it is second and
    // reported at 3. A closing brace ends only the innermost comment, which leaves {a{b} 1
    // unfinished.
    const Row rows[] = {
        {"an unfinished string", "'abc", "Neukončený řetězec."},
        {"an unfinished comment", "{a", "Neukončený komentář."},
        {"an unfinished nested comment", "{a{b} 1", "Neukončený komentář."},
        {"a character outside the language", "1 # 2", "Pozice: 4\rNepovolený znak (#)."},
        {"the line and column in a formula of several lines", "1\n #", "Řádek: 2, pozice: 3\rNepovolený znak (#)."},
        {"a date that is no date", "31.2.2005", "Vadný formát číselné konstanty (31.2.2005)."},
        {"a time that is no time", "25:00", "Vadný formát číselné konstanty (25:00)."},
        {"an integer beyond 32 bits", "4294967296", "Vadný formát číselné konstanty (4294967296)."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TStatementLexer lexer(u(row.text));
        // Errors surface while tokens are being read, so the text is drained to tkEnd before the
        // messages are looked at. Comparing the whole list also demands that each text gives
        // exactly one message.
        while (lexer.Next().Kind != tkEnd) {
        }
        EXPECT_TRUE(lexer.Error());
        EXPECT_EQ(lexer.Messages(), QStringList{u(row.message)});
    }
}

TEST(StatementParser, BuildsTheTreesOfTheGrammar)
{
    struct Row
    {
        const char *name;
        const char *text;
        const char *tree;
    };
    // Grouping decides results: 10 - 4 - 3 must be 3, and grouped from the right it would be 9.
    // Dots and argument commas nest to the right instead, so code that walks the tree follows the
    // Right links to reach LAST or the third argument. A range stands above the dots: in
    // RP5.R10..20 the lower bound is all of RP5.R10 and the upper bound a bare 20.
    const Row rows[] = {
        {"case does not matter", "r10+u311", "(+ R10 U311)"},
        {"left-associative difference", "a - b - c", "(- (- A B) C)"},
        {"products bind tighter than sums", "1 + 2 * 3", "(+ 1 (* 2 3))"},
        {"a sign binds to one primary", "-2*3", "(* (- _ 2) 3)"},
        {"comparisons chain from the left", "a < b = c", "(= (< A B) C)"},
        {"and binds tighter than or", "a | b & c", "(| A (& B C))"},
        {"implication binds loosest", "a | b => c", "(=> (| A B) C)"},
        {"DIV and MOD are products", "7 DIV 2 MOD 3", "(MOD (DIV 7 2) 3)"},
        {"parentheses", "(1 + 2) * 3", "(* (+ 1 2) 3)"},
        {"a statement's row", "RP5.R10", "(. RP5 R10)"},
        {"dotted to any depth", "RP5.R10.LAST", "(. RP5 (. R10 LAST))"},
        {"an account range", "U311..315", "(.. U311 315)"},
        {"a row range of another statement", "RP5.R10..20", "(.. (. RP5 R10) 20)"},
        {"a call with one argument", "GRZ(R1)", "(( GRZ R1)"},
        {"arguments nest to the right", "COND(a, b, c)", "(( COND (, A (, B C)))"},
        {"a logical not", "^a", "(^ _ A)"},
        {"comments anywhere", "{x} 1 {y{z}} + 2", "(+ 1 2)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TParseResult result = ParseStatementFormula(u(row.text));
        EXPECT_FALSE(result.Error);
        EXPECT_TRUE(result.Messages.isEmpty()) << result.Messages.join(u'|').toStdString();
        EXPECT_EQ(shape(result.Tree.get()), u(row.tree));
    }
}

TEST(StatementParser, EmptyFormulasGiveNoTreeAndNoError)
{
    struct Row
    {
        const char *name;
        const char *text;
        int messages;
    };
    // A null tree alone is no sign of failure. Text without a single usable token leaves Error
    // false even when it holds a bad character or an open comment, and only the message tells
    // those two cases from an empty formula.
    const Row rows[] = {
        {"nothing", "", 0},
        {"spaces and comments", "  {a {b}} \r\n ", 0},
        {"a lone character outside the language", "#", 1},
        {"an unfinished comment alone", "{a", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TParseResult result = ParseStatementFormula(u(row.text));
        EXPECT_EQ(result.Tree, nullptr);
        EXPECT_FALSE(result.Error);
        EXPECT_EQ(result.Messages.size(), row.messages);
    }
}

TEST(StatementParser, SyntaxErrorsNameTheFoundAndTheExpectedSymbols)
{
    // The comma is both separator and symbol in this list: the ,,, after <konec> is the comma
    // symbol between two separators. <konec> stands for the end of the text.
    const QString afterName = QStringLiteral("DIV,MOD,<konec>,,,.,..,ampersand,|,/,*,+,-,(,),<=>,=>,=,<>,>,>=,<,<=");
    const QString primary = u("identifikátor,celé číslo,reálné číslo,datum,čas,řetezec,(");
    struct Row
    {
        const char *name;
        const char *text;
        QString message;
    };
    // The position is one past the found symbol: "R10 R20" has seven characters and reports 8, and
    // at the end of the text it is the length plus one, so "1 +" reports 4. The space before the
    // first line break belongs to the message, unlike in the lexical errors. A sign takes one
    // primary, and a primary cannot begin with a sign, so --2 fails at its second minus.
    const Row rows[] = {
        {"two names in a row", "R10 R20", u("Pozice: 8 \rNalezen symbol: R20\rOčekávaný symbol: ") + afterName + "."},
        {"a doubled sign", "--2", u("Pozice: 3 \rNalezen symbol: -\rOčekávaný symbol: ") + primary + "."},
        {"a missing operand", "1 +", u("Pozice: 4 \rNalezen symbol: <konec>\rOčekávaný symbol: ") + primary + "."},
        {"an unclosed parenthesis", "(1 + 2", u("Pozice: 7 \rNalezen symbol: <konec>\rOčekávaný symbol: ).")},
        {"a name as a range's upper bound", "U311..R315",
         u("Pozice: 11 \rNalezen symbol: R315\rOčekávaný symbol: celé číslo,reálné číslo,datum,čas,řetezec.")},
        {"a call without an argument", "GRZ()", u("Pozice: 6 \rNalezen symbol: )\rOčekávaný symbol: ") + primary + "."},
        {"text after a complete formula", "1)", u("Pozice: 3 \rNalezen symbol: )\rOčekávaný symbol: <konec>.")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TParseResult result = ParseStatementFormula(u(row.text));
        EXPECT_TRUE(result.Error);
        EXPECT_EQ(result.Tree, nullptr);
        EXPECT_EQ(result.Messages, QStringList{row.message});
    }
}

TEST(StatementParser, OnlyTheFirstSyntaxErrorIsReported)
{
    // Each * here lacks its left operand, so a parser that went on after the first error would
    // report two.
    const TParseResult result = ParseStatementFormula(QStringLiteral("1 + * 2 + * 3"));
    EXPECT_TRUE(result.Error);
    EXPECT_EQ(result.Messages.size(), 1);
}

TEST(StatementParser, ALexicalErrorInsideAFormulaFailsIt)
{
    // The character that leaves Error false when it stands alone fails the formula once there are
    // tokens around it. The lexical message is the only one; no syntax message joins it.
    const TParseResult result = ParseStatementFormula(QStringLiteral("1 # + 2"));
    EXPECT_TRUE(result.Error);
    EXPECT_EQ(result.Tree, nullptr);
    EXPECT_EQ(result.Messages, QStringList{u("Pozice: 4\rNepovolený znak (#).")});
}

class Formulas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last four arguments are the opening debit and credit, then the debit and credit
        // turnover. So 311 closes at 100 + 50 - 30 = 120, 312 at 1499, 321 at 100 + 50 - 30 = 120
        // on the credit side, and 395 at 40 on the credit side.
        balances.Add(QStringLiteral("311"), Account("A", 1, 100, 0, 50, 30));
        balances.Add(QStringLiteral("312"), Account("A", 1, 0, 0, 1499, 0));
        balances.Add(QStringLiteral("321"), Account("P", -1, 0, 100, 30, 50));
        balances.Add(QStringLiteral("395"), Account("P", -1, 0, 40, 0, 0));
        balances.Sort();
        // MemoryRows answers as RP5, so VP5.R3 counts as a row of another statement. The previous
        // value of R10 is an entry of its own, with 5 against the current 7.
        rows.Values = {{"RP5.R1", 0}, {"RP5.R2", 10}, {"RP5.R10", 7}, {"RP5.R10.LAST", 5}, {"VP5.R3", 4}};
        // The scope is given the addresses of balances and rows, so a test may change a row after
        // SetUp and the next evaluation sees the new value.
        scope = {&balances, &rows};
    }

    TStatementValue eval(const QString &text)
    {
        TParseResult parsed = ParseStatementFormula(text);
        // A formula that is empty or does not parse has no tree to evaluate; throwing puts the
        // parser's messages into the test failure and keeps the null pointer from being
        // dereferenced.
        if (!parsed.Tree)
            throw Exception(QStringLiteral("no tree: ") + parsed.Messages.join(u'|'));
        return EvaluateExpression(scope, *parsed.Tree, false);
    }

    QString checkError(const QString &text)
    {
        // The formula must parse, because its tree is dereferenced at once. RP5.R1 is the row name
        // quoted in the error text, and an empty result means that the check passed; dependencies
        // and warnings are dropped here.
        TParseResult parsed = ParseStatementFormula(text);
        QStringList deps, warnings;
        bool refers = false;
        QString error;
        CheckRowExpression(scope, *parsed.Tree, deps, refers, warnings, QStringLiteral("RP5.R1"), error);
        return error;
    }

    TUcRozvrh balances;
    MemoryRows rows;
    TStatementScope scope;
};

TEST_F(Formulas, FunctionsGiveTheDefinedResults)
{
    struct Row
    {
        const char *name;
        const char *formula;
        TStatementValue value;
    };
    using V = TStatementValue;
    // With several arguments MIN rounds them to integers, ties to even, so 2.5 gives 2 and 3.5
    // gives 4, whereas ROUND takes halves away from zero. The second argument of ROUND counts
    // places left of the decimal point: 2 means hundreds, -2 hundredths. The double nearest to
    // 2.675 lies just below it, yet the result has to be 2.68. AVGW takes each weight before its
    // value: (1 * 10 + 3 * 20) / (1 + 3) = 17.5, and a weight total of 0 gives 0 instead of a
    // division error.
    const Row cases[] = {
        {"GRZ of a negative", "GRZ(-5)", V::Real(0)},
        {"GRZ of a positive", "GRZ(5)", V::Real(5)},
        {"LEZ of a negative", "LEZ(-5)", V::Real(-5)},
        {"LEZ of a positive", "LEZ(5)", V::Real(0)},
        {"MIN converts to integers", "MIN(2.7, 5)", V::Integer(3)},
        {"MIN of one argument keeps it", "MIN(2.7)", V::Real(2.7)},
        {"MIN rounds ties to the even number", "MIN(2.5, 9)", V::Integer(2)},
        {"MIN rounds odd ties up", "MIN(3.5, 9)", V::Integer(4)},
        {"MAX as reals", "MAX(2.7, 1)", V::Real(2.7)},
        {"ROUND to a whole number, half away", "ROUND(1234.5)", V::Real(1235)},
        {"ROUND of a negative half", "ROUND(-1234.5)", V::Real(-1235)},
        {"ROUND to hundreds", "ROUND(1234.5, 2)", V::Real(1200)},
        {"ROUND to hundredths", "ROUND(2.675, -2)", V::Real(2.68)},
        {"ROUNDDOWN", "ROUNDDOWN(1299, 2)", V::Real(1200)},
        {"ROUNDUP", "ROUNDUP(1201, 2)", V::Real(1300)},
        {"AVG", "AVG(1, 2, 6)", V::Real(3)},
        {"AVGW", "AVGW(1, 10, 3, 20)", V::Real(17.5)},
        {"AVGW with weights adding up to 0", "AVGW(0, 10)", V::Real(0)},
        {"COND false", "COND(1 > 2, 10, 20)", V::Integer(20)},
        {"COND true", "COND(2 > 1, 10, 20)", V::Integer(10)},
        {"COND short of arguments", "COND(1, 2)", V()},
        {"ABS", "ABS(-3)", V::Real(3)},
        {"TYPUCTU", "TYPUCTU(311)", V::String(QStringLiteral("A"))},
        {"TYPUCTU by numeric equality", "TYPUCTU('0311')", V::String(QStringLiteral("A"))},
        {"TYPUCTU of an unknown account", "TYPUCTU(999)", V::String(QString())},
        {"AKTZUST of an asset", "AKTZUST(311)", V::Real(120)},
        {"AKTZUST of a liability", "AKTZUST(321)", V::Real(0)},
        {"PASZUST of a liability", "PASZUST(321)", V::Real(120)},
    };
    for (const Row &row : cases) {
        SCOPED_TRACE(row.name);
        const TStatementValue v = eval(QString::fromUtf8(row.formula));
        EXPECT_EQ(v, row.value) << v.ToText().toStdString();
    }
}

TEST_F(Formulas, ArithmeticFollowsTheValueKinds)
{
    struct Row
    {
        const char *name;
        const char *formula;
        TStatementValue value;
    };
    using V = TStatementValue;
    // DIV rounds first and divides after: 7.5 and 2.5 become 8 and 2, giving 4, where dividing the
    // reals would give 3. The quotient truncates toward zero and the remainder takes the
    // dividend's sign, since -7 = -2 * 3 - 1. A sum past 2147483647 turns into a real instead of
    // wrapping. From SetUp, O311 is 50 - 30 = 20, U311..312 is 120 + 1499 = 1619, and the
    // liability 395 reads 0 through UA but 40 through UP.
    const Row cases[] = {
        {"a sign on one primary", "-2*3", V::Integer(-6)},
        {"integer division truncates", "7 DIV 2", V::Integer(3)},
        {"integer division of a negative", "-7 DIV 2", V::Integer(-3)},
        {"DIV rounds its operands ties to even", "7.5 DIV 2.5", V::Integer(4)},
        {"MOD", "7 MOD 3", V::Integer(1)},
        {"MOD keeps the dividend's sign", "-7 MOD 3", V::Integer(-1)},
        {"real division", "7 / 2", V::Real(3.5)},
        {"integers that outgrow 32 bits become reals", "2147483647 + 1", V::Real(2147483648.0)},
        {"a date plus days stays a date", "1.1.2005 + 1", V::Date(38354)},
        {"strings compare as texts", "'b' > 'a'", V::Boolean(true)},
        {"equivalence", "(1 > 0) <=> (2 > 1)", V::Boolean(true)},
        {"implication", "(1 > 2) => (1 > 3)", V::Boolean(true)},
        {"a name that names nothing is empty", "COND(1, XYZ, 0)", V()},
        {"an account's closing balance", "U311", V::Real(120)},
        {"a liability's closing balance", "U321", V::Real(120)},
        {"a credit turnover", "UD311", V::Real(30)},
        {"an opening balance", "P311", V::Real(100)},
        {"a debit turnover", "OM311", V::Real(50)},
        {"a turnover", "O311", V::Real(20)},
        {"a liability's balance on the asset side", "UA395", V::Real(0)},
        {"a liability's balance on its side", "UP395", V::Real(40)},
        {"an account range", "U311..312", V::Real(1619)},
        {"a row", "R2", V::Real(10)},
        {"a row's previous value", "R10.LAST", V::Real(5)},
        {"another statement's row", "VP5.R3", V::Real(4)},
        {"a row range", "R1..2", V::Real(10)},
    };
    for (const Row &row : cases) {
        SCOPED_TRACE(row.name);
        const TStatementValue v = eval(QString::fromUtf8(row.formula));
        EXPECT_EQ(v, row.value) << v.ToText().toStdString();
    }
}

TEST_F(Formulas, EvaluationErrorsCarryTheirTexts)
{
    struct Row
    {
        const char *name;
        const char *formula;
        const char *error;
    };
    // AVGW reads its arguments in pairs, so the trailing 2 is a weight with nothing to weigh. The
    // overflow comes from the integer conversion that MIN makes when it has more than one
    // argument.
    const Row cases[] = {
        {"division by zero", "1 / 0", "Dělení nulou."},
        {"integer division by zero", "1 DIV 0", "Dělení nulou."},
        {"a weight without its value", "AVGW(1, 10, 2)", "Funkce AVGW potřebuje ke každé hodnotě její váhu."},
        {"a text that is no number", "'x' * 2", "'x' není platné číslo."},
        {"an account that is no number", "TYPUCTU('x')", "'x' není platné celé číslo."},
        {"an integer conversion beyond 32 bits", "MIN(1E10, 1)", "Přetečení celého čísla."},
    };
    for (const Row &row : cases) {
        SCOPED_TRACE(row.name);
        TParseResult parsed = ParseStatementFormula(QString::fromUtf8(row.formula));
        // ASSERT rather than EXPECT, because a null tree has to end the test before it is
        // dereferenced below.
        ASSERT_NE(parsed.Tree, nullptr);
        QString error;
        // An evaluation error comes back as text beside an empty value instead of as an exception,
        // so one failing row need not stop its caller.
        EXPECT_TRUE(EvaluateRowExpression(scope, *parsed.Tree, false, error).IsEmpty());
        EXPECT_EQ(error, QString::fromUtf8(row.error));
    }
}

TEST_F(Formulas, TheRightSideOfOrIsLeftAloneOnceTheLeftDecides)
{
    // With R1 at 0 the right side is 10 / 0 and would raise the division error. 0 = 0 already
    // makes the | true and 0 <> 0 already makes the & false, so the division must not be reached;
    // formulas rely on this to guard their divisors.
    rows.Values[QStringLiteral("RP5.R1")] = 0;
    EXPECT_EQ(eval(QStringLiteral("R1 = 0 | R2/R1 > 1")), TStatementValue::Boolean(true));
    EXPECT_EQ(eval(QStringLiteral("R1 <> 0 & R2/R1 > 1")), TStatementValue::Boolean(false));
}

TEST_F(Formulas, TheCheckRefusesWithTheTextsOfTheLanguage)
{
    const QString frame = QStringLiteral("Chyba na řádku RP5.R1.\n%1\n\nVýpočet nebyl proveden.");
    struct Row
    {
        const char *name;
        const char *formula;
        const char *reason; // empty: the check passes
    };
    // The check is stricter than evaluation, which reads an unknown name as empty where the check
    // refuses XYZ. Strings pass as arguments of a call but not as the whole formula. The mixed
    // range pairs the synthetic 311 with the analytic 315999. The text for R77 starts as an
    // exception in MemoryRows, which CheckRowExpression catches and puts into the frame.
    const Row cases[] = {
        {"a string alone", "'a'", "Chyba ve výrazu."},
        {"a date alone", "1.1.2005", "Chyba ve výrazu."},
        {"strings inside arguments", "COND(R1 > 0, 'x', 'y')", ""},
        {"an unknown function", "FOO(1)", "Neznámý název funkce FOO."},
        {"an undefined symbol", "XYZ", "Nedefinovaný symbol XYZ."},
        {"a dotted name that is no row", "A.B", "Nedefinovaný symbol A.B."},
        {"a row range with a real bound", "R1..2.5", "Chyba ve výrazu."},
        {"a row range", "R1..2", ""},
        {"an account range", "U311..312", ""},
        {"an unknown account prefix", "A311 + U311", "Nedefinovaný symbol A311."},
        {"an undefined account", "U999", "Nedefinovaný účet 999."},
        {"a reversed account range", "U315..311", "Rozsah U315..311 neobsahuje žádný účet."},
        {"a mixed account range", "U311..315999",
         "Oba účty rozsahu 311..315999 musí být buď analytické nebo syntetické."},
        {"a missing row", "R77", "Odkaz na neexistující řádek R77."},
    };
    for (const Row &row : cases) {
        SCOPED_TRACE(row.name);
        const QString reason = QString::fromUtf8(row.reason);
        EXPECT_EQ(checkError(QString::fromUtf8(row.formula)), reason.isEmpty() ? QString() : frame.arg(reason));
    }
}

TEST_F(Formulas, TheCheckRecordsTheRowsToComputeFirst)
{
    struct Row
    {
        const char *name;
        const char *formula;
        QStringList dependencies;
        bool refersToRows;
    };
    // The dependencies are the rows that need their new values first. A previous value and a row
    // of another statement do not wait for this computation, so they set refersToRows but add no
    // dependency. A row inside a call's arguments does neither, which means that GRZ(R2) puts no
    // demand on the order of rows.
    const Row cases[] = {
        {"rows of this statement", "R2 + R10", {"R2", "R10"}, true},
        {"a previous value records none", "R10.LAST + U311", {}, true},
        {"another statement's row records none", "VP5.R3", {}, true},
        {"references inside arguments are not checked", "GRZ(R2)", {}, false},
        {"accounts only", "U311 + U312", {}, false},
    };
    for (const Row &row : cases) {
        SCOPED_TRACE(row.name);
        TParseResult parsed = ParseStatementFormula(QString::fromUtf8(row.formula));
        QStringList deps, warnings;
        bool refers = false;
        CheckExpression(scope, *parsed.Tree, deps, refers, warnings);
        EXPECT_EQ(deps, row.dependencies);
        EXPECT_EQ(refers, row.refersToRows);
    }
}

TEST_F(Formulas, UndefinedBoundsOfAnAccountRangeAreOnlyNotes)
{
    // Account 319 is not in the chart. As the bound of a range that is only a warning, and the sum
    // takes the accounts that exist, 120 + 1499 = 1619; standing alone, as in U999, an undefined
    // account is an error.
    TParseResult parsed = ParseStatementFormula(QStringLiteral("U311..319"));
    QStringList deps, warnings;
    bool refers = false;
    CheckExpression(scope, *parsed.Tree, deps, refers, warnings);
    EXPECT_EQ(warnings, QStringList{u("nedefinovaný účet 319 v rozsahu U311..319.")});
    EXPECT_EQ(EvaluateExpression(scope, *parsed.Tree, false), TStatementValue::Real(1619));
}

TEST_F(Formulas, ThousandsRoundEachFigureOrTheRangeOnce)
{
    struct Row
    {
        const char *name;
        const char *formula;
        double value;
    };
    // In thousands the 120 of account 311 becomes 0 and the 1499 of account 312 becomes 1, so
    // adding the two figures gives 1. The range adds first and rounds 1619 once, to 2, so two
    // spellings of the same sum can differ.
    const Row cases[] = {
        {"1 499 is 1", "U312", 1},
        {"a range is divided once after summing", "U311..312", 2},
        {"each figure on its own", "U311 + U312", 1},
    };
    for (const Row &row : cases) {
        SCOPED_TRACE(row.name);
        TParseResult parsed = ParseStatementFormula(QString::fromUtf8(row.formula));
        EXPECT_DOUBLE_EQ(EvaluateExpression(scope, *parsed.Tree, true).ToReal(), row.value);
    }
}

TEST(AccountBalances, FiguresFollowTheSymbolsPrefix)
{
    TUcRozvrh balances;
    TUcRozvrhRec halfAway = Account("A", 1, 0, 0, 1500, 0);
    balances.Add(QStringLiteral("311"), halfAway);
    balances.Add(QStringLiteral("321"), Account("P", -1, 0, 0, 0, 1500));
    // Six digits make this an analytic account, while 311 and 315 are synthetic. It sorts between
    // those two, yet U311..315 must leave it out: 1500 + 5 = 1505.
    balances.Add(QStringLiteral("311100"), Account("A", 1, 0, 0, 7, 0));
    balances.Add(QStringLiteral("315"), Account("A", 1, 0, 0, 5, 0));
    // Account 315 was added after 321, so the chart is out of number order up to this call; the
    // lookups come after it.
    balances.Sort();
    EXPECT_DOUBLE_EQ(balances.GetValue(QStringLiteral("U311"), true), 2) << "1 500 in thousands";
    EXPECT_DOUBLE_EQ(balances.GetValue(QStringLiteral("UD321"), true), 2);
    EXPECT_DOUBLE_EQ(balances.GetValue(QStringLiteral("U321"), false), 1500);
    EXPECT_DOUBLE_EQ(balances.GetValue(QStringLiteral("U999"), false), 0) << "an unknown account";
    EXPECT_DOUBLE_EQ(balances.GetRangeSum(QStringLiteral("U311"), QStringLiteral("315"), false), 1505)
        << "a synthetic range sums synthetic accounts only";
    EXPECT_DOUBLE_EQ(balances.GetRangeSum(QStringLiteral("U311000"), QStringLiteral("315999"), false), 7)
        << "an analytic range sums analytic accounts only";
    QStringList warnings;
    // Reading an unknown account above gave 0 without complaint; refusing is left to the check
    // methods, which throw for an unknown prefix and for a range whose bounds are reversed. A
    // formula therefore has to be checked before its figures mean anything.
    EXPECT_THROW(balances.CheckSymbol(QStringLiteral("X311")), Exception);
    EXPECT_THROW(balances.CheckRange(QStringLiteral("U315"), QStringLiteral("311"), warnings), Exception);
}

} // namespace
