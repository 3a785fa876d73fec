/*
 * Checks CheckVykazObdobi, which lets a statement report run when its algorithm has rows in the
 * LALGORIT table and otherwise refuses with one message. Each case gives an algorithm id, its
 * description and a period; the test builds the table with the single algorithm V01, fills a
 * TrppInfo and calls the check. On refusal it looks for the expected parts of the message in their
 * order, since the wording depends on the description and on which ends of the period are given.
 */
#include "reports/framework/StatementCheck.h"

#include "lib/util/SqlTables.h"
#include "reports/framework/ReportProvider.h"
#include "reports/framework/TReportRec.h"
#include "tests/support/DbToolsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QLocale>

#include <functional>
#include <gtest/gtest.h>

namespace {

struct TStatementCase
{
    const char *Name;
    const char *Id;
    TStatementDesc Desc;
    QDate From; // null: no start given
    QDate To;
    bool Passes;
    // A function rather than a list, because the table is built before the tests start and the
    // date format must be taken when the test runs.
    std::function<QStringList()> Said; // parts of the message, in order (dates in the locale of the run)
    const char *NotSaid = nullptr;     // a text the message must not hold
};

QString shortDate(int y, int m, int d)
{
    return QLocale().toString(QDate(y, m, d), QLocale::ShortFormat);
}

// The cases vary one thing at a time. V02 is described for 2003 but asked for 2001, so the hint
// names the folder for 2001. V03 has an empty description, so the message shows the bare id, and
// with no end date it says only "od".
const TStatementCase statementCases[] = {
    {"AlgorithmPresent", "V01", {QStringLiteral("Rozvaha"), 2003}, QDate(2003, 1, 1), QDate(2003, 12, 31), true, [] { return QStringList(); }},
    {"PeriodBeforeTheStatementsYear", "V02", {QStringLiteral("Výsledovka"), 2003}, QDate(2001, 1, 1),
     QDate(2001, 12, 31), false,
     [] { return QStringList{QStringLiteral("Nelze zobrazit sestavu Výkaz.\n\nAlgoritmus V02 - Výsledovka chybí v seznamu algoritmů."),
      QStringLiteral("pro rok 2003."),
      QStringLiteral("\nPro období %1 - %2 doporučujeme použít sestavu ze složky Výkazy\\Do roku 2001.")
          .arg(shortDate(2001, 1, 1), shortDate(2001, 12, 31))}; }},
    {"NotInTheCatalogue", "V03", {}, QDate(2005, 1, 1), QDate(), false,
     [] { return QStringList{QStringLiteral("Algoritmus V03 chybí v seznamu algoritmů.\nPro období od %1 doporučujeme použít sestavu ze "
                     "složky Výkazy.")
          .arg(shortDate(2005, 1, 1))}; }},
    // After the newest layout there is no other folder to turn to: the hint names the command that adds the rows.
    {"NewestLayoutLaterPeriod", "RP5", {QStringLiteral("Rozvaha pro rok 2005"), 2005, true}, QDate(2026, 1, 1),
     QDate(2026, 12, 31), false,
     [] { return QStringList{QStringLiteral("Algoritmus RP5 - Rozvaha pro rok 2005 chybí v seznamu algoritmů."),
      QStringLiteral("\nPro období %1 - %2 doplňte algoritmy v seznamu Účetnictví\\Seznamy\\Algoritmy výkazů příkazem "
                     "Doplnit algoritmy pro rok 2005.")
          .arg(shortDate(2026, 1, 1), shortDate(2026, 12, 31))}; },
     "doporučujeme"},
    // The id is a value: text that would widen the search finds nothing.
    {"IdIsAValue", "x' OR '1'='1", {}, QDate(), QDate(2005, 12, 31), false,
     [] { return QStringList{QStringLiteral("Pro období do %1").arg(shortDate(2005, 12, 31))}; }},
};

class StatementCheck : public DbToolsFixture, public ::testing::WithParamInterface<TStatementCase>
{
};

TEST_P(StatementCheck, RefusesAPeriodWithoutTheAlgorithm)
{
    const TStatementCase &c = GetParam();
    auto algoritmy = table(QStringLiteral("LALGORIT.DB"));
    algoritmy->FieldDefs().AddCode(QStringLiteral("VykazId"), QStringLiteral("A3"));
    algoritmy->FieldDefs().AddCode(QStringLiteral("Radek"), QStringLiteral("I"));
    // The key is the id with the row number, so one algorithm may have many rows; one row is
    // enough for the check to pass.
    algoritmy->IndexDefs().Add(QString(), QStringLiteral("VykazId;Radek"), ixPrimary);
    algoritmy->CreateTable();
    algoritmy->Open();
    addRow(*algoritmy, {QStringLiteral("V01"), 1});
    TReportEnvironment env;
    env.Database = [this] { return db.get(); };
    // Only LALGORIT resolves, to the SQL name of the table made above; any other name gives an
    // empty string.
    env.ResolveTable = [&](const QString &name) {
        return name == u"LALGORIT" ? GetSqlTableName(*algoritmy) : QString();
    };
    // The part of the file name between @ and the extension, Výkaz, is the report name expected in
    // the message.
    TReportRec report(QStringLiteral("00100OS@Výkaz.txt"), nullptr);
    TrppInfo info;
    info.Report = &report;
    info.DatumOd = c.From;
    info.DatumDo = c.To;
    // The flags follow the validity of the dates: the V03 case has a start of 1 January 2005 and a
    // null end, so OdZadano is true and DoZadano false.
    info.OdZadano = c.From.isValid();
    info.DoZadano = c.To.isValid();
    ScriptedMessages messages;
    EXPECT_EQ(CheckVykazObdobi(info, QString::fromUtf8(c.Id), c.Desc, env), c.Passes);
    if (c.Passes) {
        EXPECT_TRUE(messages.Asked().empty());
        return;
    }
    ASSERT_EQ(messages.Asked().size(), 1u);
    const QString said = messages.Last().Text;
    if (c.NotSaid)
        EXPECT_FALSE(said.contains(QString::fromUtf8(c.NotSaid))) << said.toStdString();
    // Each search starts where the previous part was found, so a part that stands earlier in the
    // message counts as missing. A missing part gives -1, and qMax then keeps the old position for
    // the parts that follow.
    qsizetype at = 0;
    for (const QString &part : c.Said()) {
        const qsizetype found = said.indexOf(part, at);
        EXPECT_GE(found, 0) << part.toStdString() << " in " << said.toStdString();
        at = qMax(at, found);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StatementCheck, ::testing::ValuesIn(statementCases),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
