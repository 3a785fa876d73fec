/*
 * Checks lookups in the statement catalogue and the translation of row formulas from an old syntax
 * into the statement language. CheckRadekVzorec gets the old text and a set of rules, fills a
 * formula and an error message, and returns whether the text was accepted. Accepted rows must
 * leave the error empty, refused rows must give the exact message, and a last case covers the
 * length limit.
 */
#include "ledger/statements/RadekVzorec.h"
#include "ledger/statements/VykazyDesc.h"

#include <gtest/gtest.h>

namespace {

TEST(StatementCatalogue, AnswersNamesYearsAndTitles)
{
    EXPECT_EQ(VykazyDesc().size(), 48);
    EXPECT_EQ(VykazTitle(QStringLiteral("RP5")), QStringLiteral("Rozvaha pro rok 2005"));
    // An unknown id is no failure: the title falls back to the id itself and the year to -1.
    EXPECT_EQ(VykazTitle(QStringLiteral("XX")), QStringLiteral("XX"));
    EXPECT_EQ(VykazYear(QStringLiteral("XX")), -1);
    EXPECT_EQ(VykazName(QStringLiteral("FAZ")),
              QString::fromUtf8("Finanční analýza na základě výkazů ve zjednodušeném rozsahu"));
    EXPECT_EQ(VykazYear(QStringLiteral("VU3")), 2003);
    // QStringList equality depends on order, so the expected lists also fix the sequence, here
    // alphabetical by id.
    EXPECT_EQ(VykazIds(2005, QStringLiteral("N")), QStringList({QStringLiteral("NR5"), QStringLiteral("NV5")}));
    EXPECT_TRUE(VykazIds(2001, QStringLiteral("N")).isEmpty());
    EXPECT_EQ(VykazIds(2004, QStringLiteral("P")),
              QStringList({"CF4", "DP4", "FP4", "KR4", "RP4", "VP4", "VU4", "ZK4"}));
}

TEST(OldFormulas, TranslateIntoTheStatementLanguage)
{
    struct Row
    {
        const char *name;
        const char *old;
        // The second flag picks ua or up for an account of type R on a balance sheet, and the
        // third negates the result. The number is the last asset row: with 60, R1 on a liability
        // row becomes rb1+rk1 but R61 stays r61.
        TRadekVzorecRules rules;
        const char *formula;
    };
    const auto typeR = [](const QString &ucet) { return ucet == u"395"; };
    // A minus before a group is spread over its terms, so 311-(312-313) flips the inner sign and
    // ends in +u313.
    const Row rows[] = {
        {"rows of an asset row", "R1+2-3", {true, true}, "r1+r2-r3"},
        {"a row range loses its leading zeros", "R010..020", {true, true}, "r10..20"},
        {"a liability row reads asset rows by their columns", "R1", {true, false, false, 60}, "rb1+rk1"},
        {"a liability row beyond the asset rows", "R61", {true, false, false, 60}, "r61"},
        {"sides and the positive part", "311+X321-M331", {}, "u311+GRZ(u321)-om331"},
        {"an opening balance", "P311", {}, "p311"},
        {"a credit turnover", "D311", {}, "od311"},
        {"a short account is padded", "1", {}, "u001"},
        {"a two-digit account", "31", {}, "u031"},
        {"an account range", "311..315", {}, "u311..315"},
        {"a group", "(311+312)", {}, "u311+u312"},
        {"a negative group", "-(311+312)", {}, "-u311-u312"},
        {"a negative group after a term", "311-(312-313)", {}, "u311-u312+u313"},
        {"commas add", "311,312", {}, "u311+u312"},
        {"lower case is read", "m311", {}, "om311"},
        {"a trailing A is kept as a comment", "311A", {}, "u311{a}"},
        {"a comment follows its term", "311{pokladna}+312", {}, "u311{pokladna}+u312"},
        {"a correction is negated", "311", {true, true, true, -1}, "-(u311)"},
        {"a correction of comments only", "{nic}", {true, true, true, -1}, "{-({nic})}"},
        {"an account of type R on an asset row", "395", {true, true, false, -1, typeR}, "ua395"},
        {"an account of type R on a liability row", "395", {true, false, false, -1, typeR}, "up395"},
        {"an account of type R outside a balance sheet", "395", {false, false, false, -1, typeR}, "u395"},
        {"an empty formula", "", {}, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QString formula, error;
        EXPECT_TRUE(CheckRadekVzorec(QString::fromUtf8(row.old), formula, error, row.rules)) << error.toStdString();
        EXPECT_EQ(formula, QString::fromUtf8(row.formula));
        EXPECT_TRUE(error.isEmpty());
    }
}

TEST(OldFormulas, RefuseWhatTheOldSyntaxDoesNotAllow)
{
    struct Row
    {
        const char *name;
        const char *old;
        TRadekVzorecRules rules;
        const char *error;
    };
    const auto typeR = [](const QString &ucet) { return ucet == u"395"; };
    // Positions count from 1 and may lie one past the end: 311.. has five characters and reports
    // 6. In 311..312 313 the blank at 9 is passed over and the digit at 10 is reported.
    const Row rows[] = {
        {"a character outside the syntax", "311:315", {}, "Pozice 4. Očekávaný symbol: +,-,),..,<konec>."},
        {"nested parentheses", "(311+(312))", {}, "Vnořené závorky nejsou povoleny."},
        {"a closing parenthesis without its opening", "311)", {}, "Přebývající závorka )."},
        {"a closing parenthesis after a range", "311..312)", {}, "Přebývající závorka )."},
        {"an account too long", "1234567", {}, "Pozice 1. Očekávaný symbol: účet,řádek,(,+,-."},
        {"a lone full stop", "311.", {}, "Pozice 4. Očekávaný symbol: +,-,),..,<konec>."},
        {"a missing upper bound", "311..", {}, "Pozice 6. Očekávaný symbol: účet,řádek."},
        {"after a range only a sign", "311..312 313", {}, "Pozice 10. Očekávaný symbol: +,-."},
        {"only a sign", "-", {}, "Pozice 2. Očekávaný symbol: účet,řádek,(,+,-."},
        {"a row that is no number", "RA", {}, "Neplatné číslo řádku"},
        {"a range over an account of type R",
         "395..399",
         {true, true, false, -1, typeR},
         "Zkontrolujte použití aktivních/pasivních zůstatků účtů v intervalu ua395..399"},
        {"an unfinished comment", "311{x", {}, "Pozice 4. Očekávaný symbol: +,-,),..,<konec>."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QString formula, error;
        EXPECT_FALSE(CheckRadekVzorec(QString::fromUtf8(row.old), formula, error, row.rules));
        EXPECT_EQ(error, QString::fromUtf8(row.error));
    }
}

TEST(OldFormulas, ALongFormulaIsCutBeforeTheTranslation)
{
    QString old;
    while (old.size() < 300)
        old += QStringLiteral("311+");
    QString formula, error;
    EXPECT_FALSE(CheckRadekVzorec(old, formula, error, {}));
    // Each term grows from four characters to five through its u prefix, so 63 terms need about
    // 315 and exceed 255 although the input read was shorter. The call fails but still hands back
    // the cut formula.
    EXPECT_EQ(formula.size(), 255) << "63 terms from the first 254 characters, cut to the limit";
    EXPECT_EQ(error, QString::fromUtf8("Překročena maximální délka výrazu 255 znaků."));
}

} // namespace
