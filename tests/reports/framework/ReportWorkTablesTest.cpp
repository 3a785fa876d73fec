/*
 * Tests the temporary tables a report makes while it prepares, the search for gaps in document
 * numbers that fills one of them, and the registry that maps a type number to its provider. The
 * gap cases create a work table directly and read the result back. The run cases go the full way:
 * a definition file names a type, Prepare calls the provider registered for it, and the provider
 * creates a table through the record. That table has to last until EndPrepare and be gone after
 * it.
 */
#include "reports/framework/ReportGroups.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"

#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"
#include "tests/support/DbToolsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The documents are added in the order given, and the expected texts are compared in order too. A
// run of missing numbers is written as "3 až 4", a single one as "2".
struct TGapsCase
{
    const char *Name;
    std::vector<std::pair<const char *, const char *>> Documents; // series, number
    const char *Rada;                                             // only this series; null: all
    QStringList Expected;                                         // Rozmezi of the rows, in order
};

const TGapsCase gapsCases[] = {
    {"NoGaps", {{"A", "1"}, {"A", "2"}, {"A", "3"}}, nullptr, {}},
    {"TwoRuns", {{"A", "1"}, {"A", "2"}, {"A", "5"}, {"A", "6"}, {"A", "9"}}, nullptr,
     {QStringLiteral("3 až 4"), QStringLiteral("7 až 8")}},
    {"OneMissingNumberAlone", {{"A", "1"}, {"A", "3"}}, nullptr, {QStringLiteral("2")}},
    // The same number in two series is one number; the search goes on past it.
    {"RepeatedNumber", {{"A", "1"}, {"B", "1"}, {"A", "2"}, {"B", "2"}, {"A", "4"}, {"A", "7"}}, nullptr,
     {QStringLiteral("3"), QStringLiteral("5 až 6")}},
    {"TextThatIsNoNumberIsPassedOver", {{"A", "1"}, {"A", "2a"}, {"A", "3"}}, nullptr, {QStringLiteral("2")}},
    // Numbers run by their value: "10" follows "9", whatever the text's order.
    {"ByValueNotByText", {{"A", "8"}, {"A", "9"}, {"A", "10"}, {"A", "12"}, {"A", "0013"}}, nullptr,
     {QStringLiteral("11")}},
    {"OnlyTheSelectedSeries", {{"A", "1"}, {"A", "3"}, {"B", "2"}}, "A", {QStringLiteral("2")}},
    {"NoDocuments", {}, nullptr, {}},
};

class NumberingGaps : public DbToolsFixture, public ::testing::WithParamInterface<TGapsCase>
{
};

TEST_P(NumberingGaps, ListsTheMissingRuns)
{
    createDocuments();
    auto docs = table(QStringLiteral("Doklady"));
    docs->Open();
    for (const auto &[rada, cislo] : GetParam().Documents)
        addDocument(*docs, QString::fromLatin1(rada), QString::fromLatin1(cislo), QStringLiteral("x"));
    const QString work = dir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    // The tables it hands out are references, so this object stays in scope until the result has
    // been read.
    TReportWorkTables tables(*db, work);
    TTable &result = tables.Create(QStringLiteral("Mezery"), MezeryFields(10));
    // Left empty when the case names no series, and then every document is searched.
    TSqlText condition;
    if (GetParam().Rada) {
        condition.Sql = QStringLiteral("Rada = ");
        // The series is added as a parameter and not written into the text. In the case for series
        // A, document 2 belongs to B, so 2 is missing only when the condition is applied.
        condition.append(SqlParam(QString::fromLatin1(GetParam().Rada)));
    }
    // For 1, 2, 5, 6, 9 the gaps are 3 to 4 and 7 to 8. Numbers below the lowest one are not
    // missing: 8, 9, 10, 12 and 0013 give only 11. The text "2a" counts as no number, so 2 is
    // still reported between 1 and 3.
    FindNumberingGaps(*docs, result, condition, QStringLiteral("Cislo"));
    result.Open();
    QStringList found;
    for (result.First(); !result.Eof(); result.Next()) {
        found << result.FieldByName(QStringLiteral("Rozmezi"))->AsString();
        EXPECT_EQ(result.FieldByName(QStringLiteral("Msg"))->AsString(), QStringLiteral("... chybí"));
    }
    EXPECT_EQ(found, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberingGaps, ::testing::ValuesIn(gapsCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// A run's work tables live while it prepares and are gone when it ends: after a provider that read them,
// and after one whose step failed.
class ReportWorkTablesRun : public DbToolsFixture
{
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        createDocuments();
        docs = table(QStringLiteral("Doklady"));
        docs->Open();
        addDocument(*docs, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("První"), 10);
        tree = BuildReportTree(reports.path());
        work = dir.filePath(QStringLiteral("work"));
        ASSERT_TRUE(QDir().mkpath(work));
        env.ReportsDir = reports.path();
        env.CompanyType = QChar(u'P');
        env.Database = [this] { return db.get(); };
        // Work tables are made in this folder, and exists looks for them in the same place.
        env.WorkDir = work;
        env.FindTable = [](const QString &) { return nullptr; };
        env.ResolveTable = [this](const QString &name) {
            return name.compare(QStringLiteral("Doklady"), Qt::CaseInsensitive) == 0 ? GetSqlTableName(*docs)
                                                                                      : QString();
        };
    }

    // Writes a definition whose Typ is the given number and returns its record. That number alone
    // ties the report to the provider the test registers.
    std::unique_ptr<TReportRec> definition(int type)
    {
        const QString fileName = QStringLiteral("00700OS@Prace%1.txt").arg(type);
        const QString path = QDir(reports.path()).filePath(QStringLiteral("Ucetnictvi/Denik/") + fileName);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ToCp1250(QStringLiteral("[Nastaveni]\r\nTyp=%1\r\n\r\n[Data1]\r\nZdroj=qDoklady\r\n\r\n"
                                           "[qDoklady]\r\nSELECT * FROM Doklady\r\n")
                                .arg(type)));
        // Closed before the record is built, so the whole text is on disk whenever the record
        // reads it.
        file.close();
        return std::make_unique<TReportRec>(fileName, tree->FindGroup(QStringLiteral("Denik")));
    }

    // Asks through a new table object, so the answer comes from the database and not from the
    // provider's own handle.
    bool exists(const QString &name)
    {
        TTable t(db.get());
        t.SetDatabaseName(work);
        t.SetTableName(name);
        return t.Exists();
    }

    QTemporaryDir reports;
    QString work;
    std::unique_ptr<TTable> docs;
    std::unique_ptr<TReportGroup> tree;
    TReportEnvironment env;
};

struct TWorkRunCase
{
    const char *Name;
    bool StepFails;
};

const TWorkRunCase workRunCases[] = {{"Finished", false}, {"StepFailed", true}};

class ReportWorkTablesEnd : public ReportWorkTablesRun, public ::testing::WithParamInterface<TWorkRunCase>
{
};

TEST_P(ReportWorkTablesEnd, LeaveNoTableBehind)
{
    // Each case has its own number: the registry behind ReportTypes() is shared between tests, and
    // a number accepts only one provider.
    const int type = GetParam().StepFails ? 990702 : 990701;
    QString made;
    // Starts at -1 so that a count that was never written cannot pass for a real one.
    int rows = -1;
    ReportTypes().Register(type, [&](TrppInfo &info) {
        TReportWorkTables &tables = info.Report->WorkTables();
        TTable &copy = tables.CreateFromQuery(
            QStringLiteral("Kopie"), TSqlText{QStringLiteral("SELECT Cislo, Castka FROM ") + GetSqlTableName(*docs), {}},
            &rows);
        // The name is kept because the checks after EndPrepare need it when the table itself is
        // gone.
        made = copy.TableName();
        // Throws only after the table exists, so the failing case also has something to clear
        // away.
        if (GetParam().StepFails)
            throw Exception(QStringLiteral("Krok přípravy selhal."));
        copy.Open();
        // The report prints straight from the work table, which is why the table must not
        // disappear before EndPrepare.
        info.DataSet = &copy;
        return true;
    });
    auto report = definition(type);
    ScriptedMessages messages;
    report->BeginPrepare();
    const TPreparedRun run = report->Prepare({}, env);
    // The provider's exception does not leave Prepare; it comes back as a run that is not Ok,
    // along with a message.
    EXPECT_EQ(run.Ok, !GetParam().StepFails);
    // Shows that the provider ran at all. With an empty name the two checks for the table would
    // say nothing.
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(rows, 1);
    // Holds after a failed step too: clearing away belongs to EndPrepare, not to the failure.
    EXPECT_TRUE(exists(made));
    report->EndPrepare();
    EXPECT_FALSE(exists(made));
    if (GetParam().StepFails) {
        // The user sees one message, and it contains the text of the exception.
        ASSERT_EQ(messages.Asked().size(), 1u);
        EXPECT_TRUE(messages.Last().Text.contains(QStringLiteral("Krok přípravy selhal.")));
    } else {
        EXPECT_TRUE(messages.Asked().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportWorkTablesEnd, ::testing::ValuesIn(workRunCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// A number registered a second time by other code is refused naming it, and the first provider stays; the
// same provider again is no second claim. A number never registered, 0 and -1 (a definition without a
// type) answer with none.
TEST(ReportTypeRegistry, ANumberHasOneProvider)
{
    // A registry of its own, so 1100 cannot clash with the shared one. The name passed here
    // returns in the refusal as ReportTypes[1100].
    TReportTypes types("ReportTypes");
    int called = 0;
    // Kept in a variable so that both registrations pass the same closure type; a lambda written
    // out twice would be two types.
    const auto first = [&](TrppInfo &) {
        called = 1;
        return true;
    };
    types.Register(1100, first);
    types.Register(1100, first);
    try {
        types.Register(1100, [&](TrppInfo &) {
            called = 2;
            return false;
        });
        // Records the failure without leaving the test, so the lookups below still run.
        ADD_FAILURE() << "a second provider for 1100 was taken";
    } catch (const EDuplicateRegistration &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ReportTypes[1100]"))) << qPrintable(e.Message());
    }
    const std::optional<TReportProvider> found = types.Find(1100);
    ASSERT_TRUE(found);
    TrppInfo info;
    // Calling the provider tells which one was kept: the first sets called to 1 and returns true,
    // the second would set 2 and return false.
    EXPECT_TRUE((*found)(info));
    EXPECT_EQ(called, 1);
    for (const int id : {0, -1, 1101})
        EXPECT_FALSE(types.Find(id)) << id;
}

} // namespace
