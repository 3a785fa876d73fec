/*
 * Checks how a report is prepared from its definition file, along with the margins of small
 * formats and the choice of record range. The ReportPreparation fixture opens a table of two
 * documents and supplies the environment through which a report finds its database and tables. A
 * test writes a definition, makes a TReportRec for it and calls BeginPrepare, Prepare and
 * EndPrepare in that order, then looks at the prepared run, the selection text or the message
 * shown. BeginPrepare is paired with EndPrepare after a refused Prepare too.
 */
#include "reports/framework/GroupBasicReport.h"
#include "reports/framework/ReportDefinitionFile.h"
#include "reports/framework/ReportGroups.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TReportRec.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/sys/Cp1250Codec.h"
#include "tests/support/DbToolsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Position picks where the small page lies on the sheet, and Expected holds the margins that push
// it there.
struct TPlacementCase
{
    const char *Name;
    quint8 Position;
    QMarginsF Expected; // left, top, right, bottom
};

// A5 portrait (148 × 210 mm) on an A4 sheet (210 × 297 mm).
const TPlacementCase placementCases[] = {
    {"NotPlaced", 0, QMarginsF(10, 10, 10, 10)},
    {"TopRight", 1, QMarginsF(62, 0, 0, 87)},
    {"RightEdgeCentred", 2, QMarginsF(62, 43.5, 0, 43.5)},
    {"BottomLeft", 3, QMarginsF(0, 87, 62, 0)},
};

class SmallFormatPlacement : public ::testing::TestWithParam<TPlacementCase>
{
};

// The free space is 210 - 148 = 62 mm across and 297 - 210 = 87 mm down. Top right puts all of it
// on the left and at the bottom; centring on the right edge halves the height to 43.5 above and
// below. Position 0 returns the given margins of 10 unchanged.
TEST_P(SmallFormatPlacement, OnA4)
{
    EXPECT_EQ(SmallFormatMargins(GetParam().Position, 148, 210, 210, 297, QMarginsF(10, 10, 10, 10)),
              GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, SmallFormatPlacement, ::testing::ValuesIn(placementCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// Creates the folders on the way and replaces an existing file. A failed open ends only this
// helper, while the calling test goes on with the failure recorded.
void writeDefinition(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ToCp1250(text)); // definitions are code page 1250
}

// A definition over the fixture's documents, prepared from its own SQL section.
class ReportPreparation : public DbToolsFixture
{
protected:
    // Prepares what the tests share: two documents numbered 1 and 2, the Denik group and an
    // environment that knows only the Doklady table. The tree is built while the reports folder is
    // still empty, so the group does not depend on any definition file.
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        createDocuments();
        docs = table(QStringLiteral("Doklady"));
        docs->Open();
        addDocument(*docs, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("První"), 10);
        addDocument(*docs, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("Druhý"), 20);
        tree = BuildReportTree(reports.path());
        group = tree->FindGroup(QStringLiteral("Denik"));
        env.ReportsDir = reports.path();
        env.CompanyType = QChar(u'P');
        env.Database = [this] { return db.get(); };
        // The name is compared without regard to case, and any other table gives an empty string.
        env.ResolveTable = [this](const QString &name) {
            return name.compare(QStringLiteral("Doklady"), Qt::CaseInsensitive) == 0 ? GetSqlTableName(*docs)
                                                                                      : QString();
        };
    }

    // Writes a definition with one data source, qDoklady, and returns a report over it. The extra
    // lines land in [Nastaveni]. The tail follows the SQL directly, so it has to open a section of
    // its own, or its lines would be read as part of the statement.
    std::unique_ptr<TReportRec> definition(const QString &fileName, const QString &sql, const QString &extra = {},
                                           const QString &tail = {})
    {
        writeDefinition(QDir(reports.path()).filePath(QStringLiteral("Ucetnictvi/Denik/") + fileName),
                        QStringLiteral("[Nastaveni]\r\n") + extra + QStringLiteral("\r\n[Data1]\r\nZdroj=qDoklady\r\n\r\n"
                                                                                   "[qDoklady]\r\n") +
                            sql + QStringLiteral("\r\n") + tail);
        return std::make_unique<TReportRec>(fileName, group);
    }

    QTemporaryDir reports;
    std::unique_ptr<TTable> docs;
    // Kept for the whole test because group is a plain pointer obtained from this tree.
    std::unique_ptr<TReportGroup> tree;
    TReportGroup *group = nullptr;
    TReportEnvironment env;
};

TEST_F(ReportPreparation, BuildsTheAutomaticReportFromItsOwnQuery)
{
    auto report = definition(QStringLiteral("00100OS@Doklady.txt"),
                             QStringLiteral("SELECT Cislo, Jmeno, Castka FROM Doklady ORDER BY Cislo"));
    ScriptedMessages messages;
    report->BeginPrepare();
    const TPreparedRun run = report->Prepare({}, env);
    // On failure the report's own message is printed; the check for an empty list comes first
    // because there may be no last message to read.
    ASSERT_TRUE(run.Ok) << (messages.Asked().empty() ? std::string() : messages.Last().Text.toStdString());
    EXPECT_FALSE(run.FromTemplate);
    EXPECT_EQ(run.Report.Title, QStringLiteral("Doklady"));
    // The data sets are keyed by the name in Zdroj. Stopping here if it is missing keeps at()
    // below from throwing.
    ASSERT_TRUE(run.DataSets.count(QStringLiteral("qDoklady")));
    EXPECT_EQ(run.DataSets.at(QStringLiteral("qDoklady"))->RecordCount(), 2);
    // Comes after the data set has been counted, because ending the preparation gives up the data
    // source that the run holds.
    report->EndPrepare();
    EXPECT_TRUE(messages.Asked().empty());
}

// A write hidden in the definition refuses it with a message that names its file; nothing runs.
TEST_F(ReportPreparation, ForbiddenStatementRefusesTheDefinition)
{
    auto report = definition(QStringLiteral("00200OS@Smazat.txt"), QStringLiteral("DELETE FROM Doklady"));
    ScriptedMessages messages;
    report->BeginPrepare();
    EXPECT_FALSE(report->Prepare({}, env).Ok);
    report->EndPrepare();
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_TRUE(messages.Last().Text.contains(QStringLiteral("00200OS@Smazat.txt")));
    // The table has been open since SetUp, so it is read again before the count; otherwise rows
    // already in memory could hide a deletion.
    docs->Refresh();
    EXPECT_EQ(docs->RecordCount(), 2);
}

// While one run holds its data source, a second preparation over it is refused with the Czech message,
// and so is a second run of the same report; after the first ends both may run.
TEST_F(ReportPreparation, SecondPreparationRefusedWhileOneRuns)
{
    // Two separate reports, but both definitions call their source qDoklady, and that is what they
    // compete for.
    auto first = definition(QStringLiteral("00300OS@Prvni.txt"), QStringLiteral("SELECT * FROM Doklady"));
    auto second = definition(QStringLiteral("00400OS@Druha.txt"), QStringLiteral("SELECT * FROM Doklady"));
    ScriptedMessages messages;
    first->BeginPrepare();
    ASSERT_TRUE(first->Prepare({}, env).Ok);
    // Asks the running report itself, which answers with a message naming it; the refusal of the
    // other report below has a different text.
    EXPECT_FALSE(first->CheckNotPreparing());
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Příprava sestavy Prvni právě probíhá, prosím vyčkejte."));

    second->BeginPrepare();
    EXPECT_FALSE(second->Prepare({}, env).Ok);
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Prosím vyčtejte až bude dokončena příprava sestavy."));
    // Closes the refused attempt too, because the same object is begun again further down.
    second->EndPrepare();

    first->EndPrepare();
    EXPECT_TRUE(first->CheckNotPreparing());
    second->BeginPrepare();
    EXPECT_TRUE(second->Prepare({}, env).Ok);
    second->EndPrepare();
}

// The provider of the definition's type gets the period as a bound condition and may refuse the run.
TEST_F(ReportPreparation, ProviderGetsBoundConditionsAndMayStop)
{
    const int type = 990001;
    // The provider is handed a reference, so the test keeps a copy to examine after Prepare has
    // returned.
    TrppInfo seen;
    bool answer = false;
    // The provider answers false, which must make Prepare fail without showing a message of its
    // own.
    ReportTypes().Register(type, [&](TrppInfo &info) {
        seen = info;
        return answer;
    });
    auto report = definition(QStringLiteral("00500OS@Typ.txt"), QStringLiteral("SELECT * FROM Doklady"),
                             QStringLiteral("Typ=990001\r\nZdrojOznacenychZaznamu=taDoklady\r\n"));
    // No open table is found for taDoklady, so there are no marked or filtered rows and the
    // selection text speaks of all records.
    env.FindTable = [](const QString &) { return nullptr; };
    ScriptedMessages messages;
    TReportRequest request;
    request.Period = {QDate(2005, 1, 1), QDate(2005, 12, 31), true, true};
    report->BeginPrepare();
    EXPECT_FALSE(report->Prepare(request, env).Ok);
    report->EndPrepare();
    EXPECT_EQ(seen.Report, report.get());
    EXPECT_EQ(seen.DatumOd, QDate(2005, 1, 1));
    EXPECT_EQ(seen.PodminkaVyberu, QStringLiteral("Všechny záznamy\r\n"));
    EXPECT_TRUE(messages.Asked().empty());
}

// Collects the fixed texts of the page from all bands in order. Controls of other kinds are left
// out, so the result shows headings and captions rather than field values.
QStringList labelTexts(const TReport &report)
{
    QStringList texts;
    for (const TReportBand &band : report.Bands)
        for (const TReportControl &control : band.Controls)
            if (control.Kind == TControlKind::Label)
                texts << control.Text;
    return texts;
}

// The captions the definition gives its query's fields head the columns, also when the period filters
// the rows: no field's own name reaches the page.
TEST_F(ReportPreparation, ColumnsCarryTheDefinitionsCaptionsWithAPeriod)
{
    // No condition is given, so both documents get this date, which lies inside the period from
    // 2000 to 2099 asked for below.
    ASSERT_TRUE(TryExecSql(*db, BuildUpdateSql(GetSqlTableName(*docs), {{QStringLiteral("Datum"), QDate(2005, 3, 1)}})));
    // The environment's lambda refers to this local table, so it has to live until the preparation
    // is over.
    TFTable source;
    source.SetDatabase(db.get());
    source.SetTableName(QStringLiteral("Doklady"));
    source.Open();
    env.FindTable = [&](const QString &name) { return name == u"taDoklady" ? &source : nullptr; };
    auto report = definition(
        QStringLiteral("00600OS@Období.txt"), QStringLiteral("SELECT Cislo, Datum, Castka FROM Doklady %%WhereRozsah"),
        QStringLiteral("ZdrojOznacenychZaznamu=taDoklady\r\n"),
        QStringLiteral("\r\n[Obdobi]\r\nDatum=OdDo\r\n\r\n[Vzhled]\r\nSloupce=Cislo;Datum;Castka\r\n\r\n"
                       "[Nazev2Navesti]\r\nCislo=Číslo dokladu\r\nDatum=Datum dokladu\r\nCastka=Částka\r\n"));
    ScriptedMessages messages;
    TReportRequest request;
    request.Period = {QDate(2000, 1, 1), QDate(2099, 12, 31), true, true};
    report->BeginPrepare();
    const TPreparedRun run = report->Prepare(request, env);
    ASSERT_TRUE(run.Ok);
    const QStringList labels = labelTexts(run.Report);
    for (const QString &caption : {QStringLiteral("Číslo dokladu"), QStringLiteral("Datum dokladu"), QStringLiteral("Částka")})
        EXPECT_TRUE(labels.contains(caption)) << caption.toStdString() << " in " << labels.join(u'|').toStdString();
    // The list is searched for whole texts, so a longer caption that merely contains a field's
    // name would not count.
    for (const QString &name : {QStringLiteral("Cislo"), QStringLiteral("Castka")})
        EXPECT_FALSE(labels.contains(name)) << name.toStdString();
    report->EndPrepare();
}

// The period line names the period's date as the reader knows it: by the table's own label of the field,
// and, where the table has none, by the heading the definition gives the field, never by its bare name.
TEST_F(ReportPreparation, ThePeriodLineNamesTheDateByItsLabel)
{
    TFTable source;
    source.SetDatabase(db.get());
    source.SetTableName(QStringLiteral("Doklady"));
    source.Open();
    env.FindTable = [&](const QString &name) { return name == u"taDoklady" ? &source : nullptr; };
    // The cases show the order of choice: the table's label wins even when the definition has a
    // heading, the heading comes next, and with neither the line ends with the field's name,
    // Datum.
    const struct
    {
        const char *Name;
        const char *OwnLabel;
        const char *Heading;
        const char *Expected;
    } cases[] = {
        {"the definition's heading", "", "Mzdové období", "Období 01.01.2006 až 31.03.2006 (Mzdové období)"},
        {"the table's own label", "Datum dokladu", "Datum", "Období 01.01.2006 až 31.03.2006 (Datum dokladu)"},
        {"neither", "", "", "Období 01.01.2006 až 31.03.2006 (Datum)"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // All the cases use one table, so the label is set in every round, also to an empty text,
        // to replace the one left by the round before.
        source.FieldByName(QStringLiteral("Datum"))->SetDisplayLabel(QString::fromUtf8(c.OwnLabel));
        // Without a heading the whole section is left out of the definition, not written with an
        // empty value.
        const QString heading = *c.Heading ? QStringLiteral("[Nazev2Navesti]\r\nDatum=") + QString::fromUtf8(c.Heading) +
                                                 QStringLiteral("\r\n")
                                           : QString();
        // Both markers take the same number, so the first round writes 00701OS@Období 1.txt and
        // every case has a definition of its own.
        auto report = definition(QStringLiteral("0070%1OS@Období %1.txt").arg(++n),
                                 QStringLiteral("SELECT Cislo, Datum, Castka FROM Doklady %%WhereRozsah"),
                                 QStringLiteral("ZdrojOznacenychZaznamu=taDoklady\r\n"),
                                 QStringLiteral("\r\n[Obdobi]\r\nDatum=OdDo\r\n\r\n") + heading);
        ScriptedMessages messages;
        TReportRequest request;
        request.Period = {QDate(2006, 1, 1), QDate(2006, 3, 31), true, true};
        report->BeginPrepare();
        const TPreparedRun run = report->Prepare(request, env);
        ASSERT_TRUE(run.Ok);
        // Only the end is compared, because lines about the chosen records may come before the
        // period.
        EXPECT_TRUE(report->SelectionText().endsWith(QString::fromUtf8(c.Expected)))
            << report->SelectionText().toStdString();
        report->EndPrepare();
    }
}

} // namespace

namespace {

// Expected is 0 for all records, 1 for the current one, 2 for the marked ones and 3 for the
// filtered ones.
struct TRangeCase
{
    const char *Name;
    int RozsahTisku;
    bool Filtered;
    bool Marked;
    quint8 Expected;
};

// The basic report's record range: the definition's wish, the table's filter, and marked rows above all.
const TRangeCase rangeCases[] = {
    {"AllRecords", 4, false, false, 0},       {"TheFormsFilter", 4, true, false, 3},
    {"CurrentRecord", 1, false, false, 1},    {"CurrentRecordEvenFiltered", 1, true, false, 1},
    {"MarkedBeforeCurrent", 1, false, true, 2}, {"MarkedBeforeFilter", 0, true, true, 2},
};

// Builds on ReportPreparation only for its database and the two documents; no report is prepared
// here.
class BasicReportRanges : public ReportPreparation, public ::testing::WithParamInterface<TRangeCase>
{
};

TEST_P(BasicReportRanges, FollowTheDefinitionAndTheTable)
{
    const TRangeCase &c = GetParam();
    TFTable source;
    source.SetDatabase(db.get());
    source.SetTableName(QStringLiteral("Doklady"));
    source.Open();
    if (c.Filtered) {
        // Keeps one of the two documents, so the filter is really in force.
        source.SetFilter(QStringLiteral("Cislo='1'"));
        source.SetFiltered(true);
    }
    if (c.Marked) {
        // The mark is set on the current row, so the table is moved to its first row beforehand.
        source.First();
        source.MarkedRows().SetCurrentMarked(true);
    }
    EXPECT_EQ(BasicReportRange(c.RozsahTisku, &source), c.Expected);
    // Without a table there are no marks and no filter, so only the definition's wish counts: 1
    // stays the current record and 4 becomes 0, all records. The check runs in every case but uses
    // just these two wishes.
    EXPECT_EQ(BasicReportRange(c.RozsahTisku == 1 ? 1 : 4, nullptr), c.RozsahTisku == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BasicReportRanges, ::testing::ValuesIn(rangeCases),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
