/*
 * Checks how the accounts named in statement formulas are found, from one formula part up to a
 * whole report. A table of cases asks whether a part uses an account, a second test splits
 * formulas at their braces, and the last prepares the shipped report over two formulas stored in
 * LALGORIT. That test walks two prepared data sets, accounts outside and statement rows inside,
 * then compares the printed text with a golden file.
 */
#include "reports/providers/accounting/FormulaUsage.h"

#include "tests/reports/providers/LedgerCompany.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

struct TUsageCase
{
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *Name;
    const char *Part;
    const char *Account;
    bool Used;
};

// Range bounds compare as text, not as numbers: 501100 sorts between 501 and 599 and is covered,
// while 599100 sorts after 599 and is not. Outside a range, the account may be just the start of
// the number after a known code, so u5011 uses 501, but x501 does not.
const TUsageCase usageCases[] = {
    {"SingleAccount", "u501+p602", "501", true},
    {"SecondAccountOfThePart", "u501+p602", "602", true},
    {"AccountNotNamed", "u501+p602", "221", false},
    {"TwoLetterCode", "um311-ud321", "321", true},
    {"AccountInsideALongerNumber", "u5011", "501", true},
    {"AnalyticAccountOfTheFormula", "u501100", "501", true},
    {"NoCodeBeforeTheNumber", "x501", "501", false},
    {"RangeAtTheStartCoversItsLowerBound", "u501..599", "501", true},
    {"RangeCoversAnAccountInside", "u501..599", "550", true},
    {"RangeCoversItsUpperBound", "u501..599", "599", true},
    {"RangeCoversAnAnalyticOfItsLowerBound", "u501..599", "501100", true},
    {"RangeDoesNotCoverAnAnalyticOfItsUpperBound", "u501..599", "599100", false},
    {"RangeBelowIt", "u501..599", "401", false},
    {"RangeWithTwoLetterCode", "um501..599", "550", true},
    {"RangeOfNoKnownCode", "xa501..599", "550", false},
    {"RangeAfterAnOperator", "p211+o501..599", "560", true},
    {"SecondRangeOfThePart", "u311..315+u501..599", "560", true},
    {"TooShortBeforeTheRange", "01..599", "100", false},
};

class FormulaUsageCases : public testing::TestWithParam<TUsageCase>
{
};

TEST_P(FormulaUsageCases, FindsTheAccountInThePart)
{
    const TUsageCase &c = GetParam();
    EXPECT_EQ(FormulaUsesAccount(QString::fromLatin1(c.Part), QString::fromLatin1(c.Account)), c.Used);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormulaUsageCases, ::testing::ValuesIn(usageCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// The braced part: an opening brace belongs to it, a closing brace and what follows to the main part.
TEST(FormulaParts, BracesSplitTheFormula)
{
    // Braces nest, and only the one that closes the outermost group goes to the main part. In
    // u1{u2{u3}u4}u5 the brace after u3 leaves one still open, so it stays in the braced part with
    // u4; the next one ends the group and gives the main part its }u5.
    const struct
    {
        const char *Formula, *Main, *Braced;
    } cases[] = {
        {"u501+p602 {o221}", "u501+p602 }", "{o221"},
        {"u501", "u501", ""},
        {"{u211}+u221", "}+u221", "{u211"},
        {"u1{u2{u3}u4}u5", "u1}u5", "{u2{u3}u4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Formula);
        const TFormulaParts parts = SplitFormula(QString::fromLatin1(c.Formula));
        EXPECT_EQ(parts.Main, QString::fromLatin1(c.Main));
        EXPECT_EQ(parts.Braced, QString::fromLatin1(c.Braced));
    }
}

using FormulaUsage = LedgerCompany;

// Every account of the chart with the statement rows that name it: the row u501+p601 {o221} uses 501 and
// 601 in its main part (not the analytic accounts of 501, which it does not name) and 221 in its braced
// part; the range um311..321 covers 311, its analytic account and 321.
TEST_F(FormulaUsage, EachAccountListsTheStatementRowsThatNameIt)
{
    inCompany("P", [&] {
        prepareCompany();
        TDatabase &db = *dmS().dbS();
        // Any other formula in the table could add entries to the expected list, so only the two
        // inserted below may remain.
        db.ExecSQL(QStringLiteral("DELETE FROM LALGORIT"));
        db.ExecSQL(QStringLiteral("INSERT INTO LALGORIT (VykazId, Radek, Spec, Oznaceni, Vzorec) VALUES "
                                  "('R', 1, 'B', 'A.', 'u501+p601 {o221}')"));
        db.ExecSQL(QStringLiteral("INSERT INTO LALGORIT (VykazId, Radek, Spec, Oznaceni, Vzorec) VALUES "
                                  "('R', 2, 'B', 'B.', 'um311..321')"));
        const TReportEnvironment env = RunningProgram();
        TReportRec *report = ShippedDefinition(env, QStringLiteral("Ucetnictvi/Vykazy"),
                                               QString::fromUtf8("09000SS@PRVN@Použití účtů ve výkazech.txt"));
        ASSERT_NE(report, nullptr);
        TReportRequest request;
        report->BeginPrepare();
        const TPreparedRun run = report->Prepare(request, env);
        // Set before the assertion, which leaves the lambda on failure, so that EndPrepare runs
        // either way.
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        TDataSet &accounts = *run.DataSets.at(QStringLiteral("dsAux"));
        TDataSet &uses = *run.DataSets.at(QStringLiteral("PouzitiUctuP"));
        QStringList got;
        // The inner loop has no filter, yet the expected rows differ by account: uses follows the
        // current record of accounts and has to be rewound after each move.
        for (accounts.First(); !accounts.Eof(); accounts.Next()) {
            QStringList rows;
            for (uses.First(); !uses.Eof(); uses.Next())
                rows << uses.FieldByName(QStringLiteral("Oznaceni"))->AsString() +
                            uses.FieldByName(QStringLiteral("SkupinaVzorce"))->AsString();
            if (!rows.isEmpty())
                got << accounts.FieldByName(QStringLiteral("Ucet"))->AsString() + u':' + rows.join(u',');
        }
        // An entry joins the account with the row's label and group, P for the main part and Z for
        // the braced one: label A. and group Z give 221:A.Z.
        EXPECT_EQ(got, (QStringList{"221:A.Z", "311:B.P", "311100:B.P", "321:B.P", "501:A.P", "601:A.P"}));
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/pouziti-uctu.txt"), PrintedText(run).toUtf8());
    });
}

} // namespace
