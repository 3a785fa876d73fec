#include "app/basicreport/BasicReport.h"
#include "app/basicreport/GridReport.h"
#include "lib/datasets/FDBTable.h"
#include "lib/search/FilterBox.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TMemTable.h"
#include "platform/report/ReportTemplateFile.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TGridColumns.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Items: Cislo I, Nazev A60, Popis A60, Poznamka A60, Dalsi A60, Castka N, Hotovo L, Kod-x A4, Skupina A10
// (G1 for the first half of the rows, G2 for the rest).
std::unique_ptr<TMemTable> items(int rows)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().AddCode("Cislo", "I");
    t->FieldDefs().AddCode("Nazev", "A60");
    t->FieldDefs().AddCode("Popis", "A60");
    t->FieldDefs().AddCode("Poznamka", "A60");
    t->FieldDefs().AddCode("Dalsi", "A60");
    t->FieldDefs().AddCode("Castka", "N");
    t->FieldDefs().AddCode("Hotovo", "L");
    t->FieldDefs().AddCode("Kod-x", "A4");
    t->FieldDefs().AddCode("Skupina", "A10");
    t->IndexDefs().Add("", "Cislo", ixPrimary);
    t->CreateAndOpen();
    for (int i = 1; i <= rows; ++i) {
        t->Append();
        t->FieldByName("Cislo")->SetAsInteger(i);
        t->FieldByName("Nazev")->SetAsString(QStringLiteral("Položka %1").arg(i));
        t->FieldByName("Castka")->SetAsFloat(i * 1.5);
        t->FieldByName("Hotovo")->SetAsBoolean(i % 2 == 0);
        t->FieldByName("Skupina")->SetAsString(i <= rows / 2 ? QStringLiteral("G1") : QStringLiteral("G2"));
        t->Post();
    }
    t->First();
    return t;
}

QStringList controlTexts(const TPreparedReport &report, const QString &control)
{
    QStringList texts;
    for (int p = 0; p < report.PageCount(); ++p)
        for (const TPageText &t : report.Page(p).Texts)
            if (t.Control == control)
                texts << QStringLiteral("%1:%2").arg(p + 1).arg(t.Text);
    return texts;
}

std::unique_ptr<TPreparedReport> run(TDataSet &ds, const TReport &report)
{
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), &ds);
    return engine.Prepare(report);
}

struct FitRow
{
    const char *name;
    const char *columns;
    bool headersMayWrap;
    double fontSize;
    TOrientation orientation;
    QStringList placed;
};

class ColumnFitting : public testing::TestWithParam<FitRow>
{};

TEST_P(ColumnFitting, FontShrinksThenThePageTurnsThenColumnsAreLeftOut)
{
    const FitRow &row = GetParam();
    auto t = items(3);
    TBasicReportOptions options;
    options.Columns = QString::fromUtf8(row.columns);
    options.HeadersMayWrap = row.headersMayWrap;
    TBasicReportFit fit;
    const TReport report = BuildBasicReport(*t, QStringLiteral("dsAux"), options, &fit);
    EXPECT_EQ(fit.FontSize, row.fontSize);
    EXPECT_EQ(fit.Orientation, row.orientation);
    EXPECT_EQ(fit.Placed, row.placed);
    EXPECT_EQ(report.Page.Orientation, row.orientation);
    // Every placed header lies inside the printable width.
    const double width = report.Page.sizeMm().width() - 20;
    for (const TReportControl &c : report.FindBand(QStringLiteral("ZahlaviSloupcu"))->Controls)
        EXPECT_LE(c.Left + c.Width, width + 0.01) << c.Name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    BasicReport, ColumnFitting,
    testing::Values(
        FitRow{"NarrowColumnsFitAt8Points",
               "Cislo;Castka;Hotovo",
               false,
               8,
               TOrientation::Portrait,
               {"Cislo", "Castka", "Hotovo"}},
        FitRow{"TwoWideColumnsShrinkTheFont", "Nazev;Popis", false, 6, TOrientation::Portrait, {"Nazev", "Popis"}},
        FitRow{"ThreeWideColumnsTurnThePage",
               "Nazev;Popis;Poznamka",
               false,
               6,
               TOrientation::Landscape,
               {"Nazev", "Popis", "Poznamka"}},
        FitRow{"FourWideColumnsLeaveTheRestOut",
               "Nazev;Popis;Poznamka;Dalsi",
               false,
               8,
               TOrientation::Portrait,
               {"Nazev"}},
        FitRow{"FourWideColumnsWrapWhenAllowed",
               "Nazev;Popis;Poznamka;Dalsi",
               true,
               8,
               TOrientation::Portrait,
               {"Nazev", "Popis", "Poznamka", "Dalsi"}},
        FitRow{
            "UnknownAndUnsuitableFieldsAreDropped", "Neni;Kod-x;Cislo", false, 8, TOrientation::Portrait, {"Cislo"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BasicReport, TotalsAndCountOfTheGrid)
{
    auto t = items(40);
    TDataSource source(t.get());
    TDBGrid grid;
    grid.SetDataSource(&source);
    grid.Columns().BeginUpdate();
    grid.Columns().Add(QStringLiteral("Cislo"), {}, 60);
    grid.Columns().Add(QStringLiteral("Nazev"), {}, 200);
    grid.Columns().Add(QStringLiteral("Castka"), {}, 80);
    grid.Columns().EndUpdate();
    TBasicReportOptions options = GridReportOptions(grid, QStringLiteral("Položky"), QString(), QStringLiteral("nic"));
    EXPECT_EQ(options.Columns, QStringLiteral("Cislo;Nazev;Castka"));
    EXPECT_EQ(options.Sums, QStringLiteral("Cislo;Castka"));
    const TReport report = BuildBasicReport(*t, QStringLiteral("dsAux"), options);
    auto prepared = run(*t, report);
    EXPECT_EQ(prepared->PageCount(), 1);
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("CelkemCastka")), QStringList{QStringLiteral("1:1230")});
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("CelkemCislo")), QStringList{QStringLiteral("1:820")});
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("PocetZaznamu")), QStringList{QStringLiteral("1:Záznamů: 40")});
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("NazevSestavy")), QStringList{QStringLiteral("1:Položky")});
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("CisloStrany")), QStringList{QStringLiteral("1:Strana 1")});
    EXPECT_TRUE(controlTexts(*prepared, QStringLiteral("PrazdnaSestava")).isEmpty());
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("Nazev")).size(), 40);
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("Licence")),
              QStringList{QStringLiteral("1:Vytvořeno v programu Tovrel")});
}

TEST(BasicReport, ManyRecordsRunOverPagesAndTheCountStaysOnTheLast)
{
    auto t = items(200);
    TBasicReportOptions options;
    options.Columns = QStringLiteral("Cislo;Nazev;Hotovo");
    const TReport report = BuildBasicReport(*t, QStringLiteral("dsAux"), options);
    auto prepared = run(*t, report);
    EXPECT_GT(prepared->PageCount(), 2);
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("PocetZaznamu")),
              QStringList{QStringLiteral("%1:Záznamů: 200").arg(prepared->PageCount())});
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("Hotovo")).first(), QStringLiteral("1:Ne"));
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("CisloStrany")).last(),
              QStringLiteral("%1:Strana %1").arg(prepared->PageCount()));
}

TEST(BasicReport, EmptyDataSetPrintsTheEmptyTextOnly)
{
    auto t = items(0);
    TBasicReportOptions options;
    options.Columns = QStringLiteral("Cislo;Castka");
    options.Sums = QStringLiteral("Castka");
    options.EmptyText = QStringLiteral("sestava je prázdná");
    const TReport report = BuildBasicReport(*t, QStringLiteral("dsAux"), options);
    auto prepared = run(*t, report);
    EXPECT_EQ(prepared->PageCount(), 1);
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("PrazdnaSestava")),
              QStringList{QStringLiteral("1:sestava je prázdná")});
    EXPECT_TRUE(controlTexts(*prepared, QStringLiteral("CelkemCastka")).isEmpty());
    EXPECT_TRUE(controlTexts(*prepared, QStringLiteral("PocetZaznamu")).isEmpty());
}

TEST(BasicReport, SumOfAFieldOutsideTheColumnsGetsItsOwnLine)
{
    auto t = items(4);
    TBasicReportOptions options;
    options.Columns = QStringLiteral("Cislo;Nazev");
    options.Sums = QStringLiteral("Castka");
    const TReport report = BuildBasicReport(*t, QStringLiteral("dsAux"), options);
    auto prepared = run(*t, report);
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("TxtCelkemCastka")),
              QStringList{QStringLiteral("1:Celkem: Castka")});
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("CelkemCastka")), QStringList{QStringLiteral("1:15")});
}

struct TrailRow
{
    const char *name;
    const char *sums;
    bool recordCounts;
    bool separator;
    const char *total; // the control of the grand total, or none
};

class LastPage : public testing::TestWithParam<TrailRow>
{};

// Wherever the rows end, also when they fill a page to its foot, no page follows without a row unless it
// carries the grand totals, and those are printed once, on the last page.
TEST_P(LastPage, NoPageFollowsTheRowsWithNothingToPrint)
{
    const TrailRow &row = GetParam();
    TBasicReportOptions options;
    options.Columns = QStringLiteral("Cislo;Nazev");
    options.Sums = QString::fromUtf8(row.sums);
    options.RecordCounts = row.recordCounts;
    options.GroupLevelMarks = true;
    options.LineAboveGrandTotals = row.separator;
    for (int rows = 1; rows <= 300; ++rows) {
        SCOPED_TRACE(rows);
        auto t = items(rows);
        auto prepared = run(*t, BuildBasicReport(*t, QStringLiteral("dsAux"), options));
        const int pages = prepared->PageCount();
        QList<bool> withRows(pages, false);
        for (const QString &text : controlTexts(*prepared, QStringLiteral("Nazev")))
            withRows[text.section(u':', 0, 0).toInt() - 1] = true;
        for (int p = 0; p + 1 < pages; ++p)
            ASSERT_TRUE(withRows.at(p)) << "page " << p + 1 << " of " << pages;
        if (row.total) {
            const QStringList totals = controlTexts(*prepared, QString::fromUtf8(row.total));
            ASSERT_EQ(totals.size(), 1);
            ASSERT_TRUE(totals.first().startsWith(QStringLiteral("%1:").arg(pages)));
        } else {
            ASSERT_TRUE(withRows.last()) << "page " << pages << " of " << pages;
        }
        if (pages > 2)
            return;
    }
    FAIL() << "the rows never ran over two pages";
}

INSTANTIATE_TEST_SUITE_P(BasicReport, LastPage,
                         testing::Values(TrailRow{"MarksWithoutCount", "", false, true, nullptr},
                                         TrailRow{"MarksWithoutCountOrSeparator", "", false, false, nullptr},
                                         TrailRow{"SumOnItsOwnLine", "Castka", false, true, "CelkemCastka"},
                                         TrailRow{"Count", "", true, true, "PocetZaznamu"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(BasicReport, GroupsTotalAndCountPerGroup)
{
    auto t = items(4);
    TBasicReportOptions options;
    options.Columns = QStringLiteral("Cislo;Castka");
    options.Sums = QStringLiteral("Cislo");
    options.Groups = QStringLiteral("Skupina");
    options.GroupHeaders = true;
    options.GroupLevelMarks = true;
    const TReport report = BuildBasicReport(*t, QStringLiteral("dsAux"), options);
    ASSERT_NE(report.FindBand(QStringLiteral("ZahlaviSkupinyS1")), nullptr);
    ASSERT_NE(report.FindBand(QStringLiteral("PataSkupinyS1")), nullptr);
    auto prepared = run(*t, report);
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("SkupinaS1")),
              (QStringList{QStringLiteral("1:G1"), QStringLiteral("1:G2")}));
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("TxtSkupinaS1")),
              (QStringList{QStringLiteral("1:Skupina:"), QStringLiteral("1:Skupina:")}));
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("CelkemCisloS1")),
              (QStringList{QStringLiteral("1:3"), QStringLiteral("1:7")}));
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("PocetZaznamuS1")),
              (QStringList{QStringLiteral("1:Záznamů: 2  *"), QStringLiteral("1:Záznamů: 2  *")}));
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("CelkemCislo")), QStringList{QStringLiteral("1:10")});
    EXPECT_EQ(controlTexts(*prepared, QStringLiteral("PocetZaznamu")), QStringList{QStringLiteral("1:Záznamů: 4")});
}

TEST(BasicReport, GridReportIsSavedAsATemplateThatLoadsBack)
{
    auto t = items(3);
    TDataSource source(t.get());
    TDBGrid grid;
    grid.SetDataSource(&source);
    grid.Columns().BeginUpdate();
    grid.Columns().Add(QStringLiteral("Cislo"), {}, 60);
    grid.Columns().Add(QStringLiteral("Castka"), {}, 80);
    grid.Columns().EndUpdate();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("opis.qr2"));
    BuildGridReport(file, grid, QStringLiteral("Položky"), QString(), QStringLiteral("nic"), QStringLiteral("dsAux"));
    const TReport loaded = ReportTemplateFile::Load(file);
    const TReport built =
        BuildBasicReport(*t, QStringLiteral("dsAux"),
                         GridReportOptions(grid, QStringLiteral("Položky"), QString(), QStringLiteral("nic")));
    EXPECT_EQ(loaded.Bands.size(), built.Bands.size());
    EXPECT_EQ(controlTexts(*run(*t, loaded), QStringLiteral("CelkemCastka")),
              controlTexts(*run(*t, built), QStringLiteral("CelkemCastka")));
}

TEST(BasicReport, FontBelowTheSmallestSizeGivesAnEmptyTemplate)
{
    auto t = items(2);
    TBasicReportOptions options;
    options.Font = TReportFont{QStringLiteral("Arial"), 4};
    EXPECT_TRUE(BuildBasicReport(*t, QStringLiteral("dsAux"), options).Bands.empty());
}

TEST(BasicReport, FilterRangeNamesTheCaseSensitiveFilter)
{
    QTemporaryDir dir;
    TDatabase db(dir.path());
    TFTable table(&db);
    table.SetTableName(QStringLiteral("Test.DB"));
    table.FieldDefs().AddCode(QStringLiteral("Nazev"), QStringLiteral("A20"));
    table.CreateTable();
    table.Open();
    TFilterBox box(FilterFieldsOf(table));
    box.Conditions.append({QStringLiteral("Nazev"), QStringLiteral("začíná textem"), QStringLiteral("A")});
    table.AdvFilterDfmText = box.SaveToText();
    table.SetFilter(box.FilterString(QDate::currentDate()));
    table.SetFiltered(true);
    table.SetFilterOptions({});
    EXPECT_EQ(FilterRangeText(table),
              QStringLiteral("Podle filtru 'Nazev začíná textem A', rozlišovat malá a velká písmena"));
    table.SetFilterOptions(foCaseInsensitive);
    EXPECT_EQ(FilterRangeText(table), QStringLiteral("Podle filtru 'Nazev začíná textem A'"));
    table.SetFiltered(false);
    EXPECT_EQ(FilterRangeText(table), QString());
}

} // namespace
