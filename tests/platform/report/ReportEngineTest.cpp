#include "ReportTestSupport.h"

#include "platform/db/TDataSource.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/TCompositeReport.h"
#include "platform/report/TReportEngine.h"
#include "tests/support/QtPrinters.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace ReportTest;

namespace {
// The master records whose detail band printed on a page.
std::set<int> detailRecords(const TPreparedReport &report, int page)
{
    std::set<int> records;
    for (const TPageText &t : report.Page(page).Texts)
        if (t.Band == TBandKind::Detail && t.Record > 0)
            records.insert(t.Record);
    return records;
}

struct PageBreakRow
{
    const char *name;
    double headerHeight, detailHeight, footerHeight;
    int rows;
    TOrientation orientation;
    double topMargin, bottomMargin;
    int columns;
    int pages, rowsOnFirstPage, rowsOnLastPage;
};

class PageBreaks : public ::testing::TestWithParam<PageBreakRow>
{};
} // namespace

TEST_P(PageBreaks, RowsFillPagesByBandSizes)
{
    const PageBreakRow &row = GetParam();
    TReport report = Report();
    report.Page.Orientation = row.orientation;
    report.Page.Margins.setTop(row.topMargin);
    report.Page.Margins.setBottom(row.bottomMargin);
    report.Page.Columns = row.columns;
    if (row.headerHeight > 0) {
        report.Bands.push_back(Band(TBandKind::PageHeader, row.headerHeight));
        report.Bands.back().Controls.push_back(Label(QStringLiteral("Záhlaví")));
    }
    report.Bands.push_back(Band(TBandKind::Detail, row.detailHeight));
    report.Bands.back().Controls.push_back(Field(QStringLiteral("Nazev")));
    if (row.footerHeight > 0) {
        report.Bands.push_back(Band(TBandKind::PageFooter, row.footerHeight));
        report.Bands.back().Controls.push_back(
            Expression(QStringLiteral("'Strana '+PAGENUMBER"), QStringLiteral("Strana")));
    }
    auto items = Items(row.rows);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    auto prepared = engine.Prepare(report);
    ASSERT_EQ(prepared->PageCount(), row.pages);
    EXPECT_EQ(int(detailRecords(*prepared, 0).size()), row.rowsOnFirstPage);
    EXPECT_EQ(int(detailRecords(*prepared, row.pages - 1).size()), row.rowsOnLastPage);
    if (row.footerHeight > 0)
        EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Strana")).last(),
                  QStringLiteral("%1:Strana %1").arg(row.pages));
}

INSTANTIATE_TEST_SUITE_P(Report, PageBreaks,
                         ::testing::Values(
                             // A4 portrait with 10 mm margins leaves 277 mm.
                             PageBreakRow{"HeaderAndFooter", 17, 5, 10, 120, TOrientation::Portrait, 10, 10, 1, 3, 50,
                                          20},
                             PageBreakRow{"DetailOnly", 0, 10, 0, 54, TOrientation::Portrait, 10, 10, 1, 2, 27, 27},
                             PageBreakRow{"OneRowOver", 0, 10, 0, 55, TOrientation::Portrait, 10, 10, 1, 3, 27, 1},
                             PageBreakRow{"Landscape", 0, 10, 0, 40, TOrientation::Landscape, 10, 10, 1, 3, 19, 2},
                             PageBreakRow{"WiderMargins", 0, 8, 0, 64, TOrientation::Portrait, 20, 20, 1, 2, 32, 32},
                             PageBreakRow{"TwoColumns", 0, 10, 0, 60, TOrientation::Portrait, 10, 10, 2, 2, 54, 6},
                             PageBreakRow{"EmptyTable", 17, 5, 10, 0, TOrientation::Portrait, 10, 10, 1, 1, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Columns filled down fill the first column before the second; filled across, as on a sheet of labels,
// each row of columns is full before the next, and a row that does not fit starts the next page.
TEST(Report, ColumnsFillDownOrAcross)
{
    struct Row
    {
        const char *name;
        bool across;
        std::vector<std::pair<int, int>> cells; // (column, row) of records 1 to 5 on the first page
    };
    const Row rows[] = {
        {"down", false, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {"across", true, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TReport report = Report();
        report.Page.Columns = 3;
        report.Page.ColumnsAcross = row.across;
        report.Bands.push_back(Band(TBandKind::Detail, 40));
        report.Bands.back().KeepTogether = true;
        report.Bands.back().Controls.push_back(Field(QStringLiteral("Nazev")));
        auto items = Items(23);
        TReportEngine engine;
        engine.SetDataSet(QStringLiteral("dsAux"), items.get());
        auto prepared = engine.Prepare(report);
        // 277 mm hold six rows of 40 mm: three columns of six labels on a page
        ASSERT_EQ(prepared->PageCount(), 2);
        EXPECT_EQ(int(detailRecords(*prepared, 0).size()), 18);
        const double columnWidth = 190.0 / 3;
        for (const TPageText &t : prepared->Page(0).Texts) {
            if (t.Band != TBandKind::Detail || t.Record < 1 || t.Record > 5)
                continue;
            const auto [column, line] = row.cells.at(t.Record - 1);
            EXPECT_NEAR(t.Rect.left(), 10 + column * columnWidth, 0.5) << t.Record;
            EXPECT_NEAR(t.Rect.top(), 10 + line * 40, 0.5) << t.Record;
        }
        EXPECT_EQ(detailRecords(*prepared, 1), (std::set<int>{19, 20, 21, 22, 23}));
    }
}

TEST(Report, GroupFooterSumsRestartPerGroupAndNest)
{
    // The outer group turns at record 6, which also closes and reopens the inner group there.
    TReport report = Report();
    TReportBand outer = Band(TBandKind::GroupHeader, 5, QStringLiteral("ZahlaviVnejsi"));
    outer.GroupExpression = QStringLiteral("Cislo > 5");
    outer.Footer = QStringLiteral("PataVnejsi");
    TReportBand inner = Band(TBandKind::GroupHeader, 5, QStringLiteral("ZahlaviSkupinyS1"));
    inner.GroupExpression = QStringLiteral("dsAux.Skupina");
    inner.Footer = QStringLiteral("PataSkupinyS1");
    inner.Controls.push_back(Expression(QStringLiteral("'Skupina '+Skupina"), QStringLiteral("Skupina")));
    TReportBand innerFooter = Band(TBandKind::GroupFooter, 5, QStringLiteral("PataSkupinyS1"));
    TReportControl sum = Expression(QStringLiteral("SUM(dsAux.Castka)"), QStringLiteral("CelkemS1"));
    sum.ResetAfterPrint = true;
    TReportControl count = Expression(QStringLiteral("'Záznamů: '+COUNT"), QStringLiteral("PocetS1"), 70);
    count.ResetAfterPrint = true;
    innerFooter.Controls = {sum, count};
    TReportBand outerFooter = Band(TBandKind::GroupFooter, 5, QStringLiteral("PataVnejsi"));
    TReportControl outerSum = Expression(QStringLiteral("SUM(Castka)"), QStringLiteral("CelkemVnejsi"));
    outerSum.ResetAfterPrint = true;
    outerFooter.Controls = {outerSum};
    TReportBand summary = Band(TBandKind::Summary, 5);
    summary.Controls.push_back(Expression(QStringLiteral("SUM(Castka)"), QStringLiteral("Celkem")));
    summary.Controls.back().Mask = QStringLiteral("#,##0.00");
    TReportBand detail = Band(TBandKind::Detail, 5);
    detail.Controls.push_back(Field(QStringLiteral("Castka")));
    report.Bands = {outer, inner, detail, innerFooter, outerFooter, summary};

    auto items = Items(10, 4);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    auto prepared = engine.Prepare(report);
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Skupina")),
              (QStringList{"1:Skupina G01", "1:Skupina G02", "1:Skupina G02", "1:Skupina G03"}));
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("CelkemS1")), (QStringList{"1:10", "1:5", "1:21", "1:19"}));
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("PocetS1")),
              (QStringList{"1:Záznamů: 4", "1:Záznamů: 1", "1:Záznamů: 3", "1:Záznamů: 2"}));
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("CelkemVnejsi")), (QStringList{"1:15", "1:40"}));
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Celkem")), (QStringList{"1:55,00"}));
}

namespace {
struct StretchRow
{
    const char *name;
    bool keepTogether;
    int firstLinePage;
};

class StretchAcrossPages : public ::testing::TestWithParam<StretchRow>
{};
} // namespace

TEST_P(StretchAcrossPages, LongTextContinuesOnTheNextPageUnlessKeptTogether)
{
    // A title fills most of the first page; the text of 40 lines does not fit below it.
    TReport report = Report();
    report.DataSet.clear();
    report.Bands.push_back(Band(TBandKind::Title, 240));
    TReportBand detail = Band(TBandKind::Detail, 5);
    detail.KeepTogether = GetParam().keepTogether;
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Řádek %1").arg(i);
    TReportControl memo = Label(lines.join(u'\n'), 0, 0, 100, 4);
    memo.Kind = TControlKind::Memo;
    memo.Name = QStringLiteral("Text");
    memo.AutoStretch = true;
    memo.WordWrap = true;
    detail.Controls.push_back(memo);
    TReportBand summary = Band(TBandKind::Summary, 5);
    summary.Controls.push_back(Label(QStringLiteral("Konec"), 0, 0, 30));
    summary.Controls.back().Name = QStringLiteral("Konec");
    report.Bands.push_back(detail);
    report.Bands.push_back(summary);

    TReportEngine engine;
    auto prepared = engine.Prepare(report);
    const QStringList printed = ControlTexts(*prepared, QStringLiteral("Text"));
    ASSERT_EQ(printed.size(), 40);
    QStringList inOrder;
    for (const QString &t : printed)
        inOrder << t.section(u':', 1);
    EXPECT_EQ(inOrder, lines);
    EXPECT_TRUE(printed.first().startsWith(QStringLiteral("%1:").arg(GetParam().firstLinePage)));
    EXPECT_TRUE(printed.last().startsWith(QStringLiteral("2:")));
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Konec")), QStringList{"2:Konec"});
    EXPECT_EQ(prepared->PageCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Report, StretchAcrossPages,
                         ::testing::Values(StretchRow{"Splits", false, 1}, StretchRow{"KeptTogether", true, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Report, GroupHeaderKeptTogetherMovesOnWithItsFirstDetail)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        // After the first header and 26 rows, 12 mm are left: room for a header, not for a row.
        TReport report = Report();
        TReportBand header = Band(TBandKind::GroupHeader, 5, QStringLiteral("ZahlaviSkupinyS1"));
        header.GroupExpression = QStringLiteral("Skupina");
        header.KeepTogether = keep;
        header.Controls.push_back(Expression(QStringLiteral("Skupina"), QStringLiteral("Skupina")));
        TReportBand detail = Band(TBandKind::Detail, 10);
        detail.Controls.push_back(Field(QStringLiteral("Nazev")));
        report.Bands = {header, detail};
        auto items = Items(30, 26);
        TReportEngine engine;
        engine.SetDataSet(QStringLiteral("dsAux"), items.get());
        auto prepared = engine.Prepare(report);
        EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Skupina")).last(),
                  keep ? QStringLiteral("2:G02") : QStringLiteral("1:G02"));
        EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Nazev")).at(26), QStringLiteral("2:Položka 27"));
    }
}

TEST(Report, WordWrapGrowsTheBandAndPushesTheNextOneDown)
{
    TReport report = Report();
    report.DataSet.clear();
    TReportBand detail = Band(TBandKind::Detail, 5);
    TReportControl memo = Label(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. ").repeated(6), 0, 0, 40, 4);
    memo.Name = QStringLiteral("Text");
    memo.AutoStretch = memo.WordWrap = true;
    detail.Controls.push_back(memo);
    TReportBand summary = Band(TBandKind::Summary, 5);
    summary.Controls.push_back(Label(QStringLiteral("Pod textem")));
    summary.Controls.back().Name = QStringLiteral("Pod");
    report.Bands = {detail, summary};
    TReportEngine engine;
    auto prepared = engine.Prepare(report);
    double textBottom = 0, belowTop = 0;
    int lines = 0;
    for (const TPageText &t : prepared->Page(0).Texts) {
        if (t.Control == QLatin1String("Text")) {
            textBottom = std::max(textBottom, t.Rect.bottom());
            ++lines;
            EXPECT_LE(t.Rect.width(), 40.0 + 1e-9);
        }
        if (t.Control == QLatin1String("Pod"))
            belowTop = t.Rect.top();
    }
    EXPECT_GT(lines, 3);
    EXPECT_GE(belowTop + 1e-9, textBottom);
}

namespace {
struct ConditionRow
{
    const char *name;
    const char *bandCondition;
    const char *controlCondition;
    QStringList names;
    QStringList marks;
};

class PrintConditions : public ::testing::TestWithParam<ConditionRow>
{};
} // namespace

TEST_P(PrintConditions, HideBandsAndControls)
{
    const ConditionRow &row = GetParam();
    TReport report = Report();
    TReportBand detail = Band(TBandKind::Detail, 5);
    detail.PrintIf = QString::fromUtf8(row.bandCondition);
    detail.Controls.push_back(Field(QStringLiteral("Nazev")));
    TReportControl mark = Label(QStringLiteral("*"), 50, 0, 5);
    mark.Name = QStringLiteral("Znacka");
    mark.PrintIf = QString::fromUtf8(row.controlCondition);
    detail.Controls.push_back(mark);
    report.Bands.push_back(detail);
    auto items = Items(5);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    auto prepared = engine.Prepare(report);
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Nazev")), row.names);
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Znacka")), row.marks);
}

INSTANTIATE_TEST_SUITE_P(
    Report, PrintConditions,
    ::testing::Values(ConditionRow{"None",
                                   "",
                                   "",
                                   {"1:Položka 1", "1:Položka 2", "1:Položka 3", "1:Položka 4", "1:Položka 5"},
                                   {"1:*", "1:*", "1:*", "1:*", "1:*"}},
                      ConditionRow{"BandHidden", "Castka > 3", "", {"1:Položka 4", "1:Položka 5"}, {"1:*", "1:*"}},
                      ConditionRow{"ControlHidden",
                                   "",
                                   "Cislo = 2 OR Nazev = 'Položka 5'",
                                   {"1:Položka 1", "1:Položka 2", "1:Položka 3", "1:Položka 4", "1:Položka 5"},
                                   {"1:*", "1:*"}},
                      ConditionRow{"Both", "NOT (Castka < 4)", "Cislo <> 4", {"1:Položka 4", "1:Položka 5"}, {"1:*"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Report, CompositeReportNumbersPagesOnAcrossItsReports)
{
    auto makeReport = [](const QString &title) {
        TReport report = Report(title);
        report.Bands.push_back(Band(TBandKind::Detail, 10));
        report.Bands.back().Controls.push_back(Field(QStringLiteral("Nazev")));
        report.Bands.push_back(Band(TBandKind::PageFooter, 10));
        report.Bands.back().Controls.push_back(
            Expression(QStringLiteral("'Strana '+PAGENUMBER+' z '+PAGECOUNT"), QStringLiteral("Strana")));
        return report;
    };
    auto items = Items(60); // 27 rows a page: three pages
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    TCompositeReport composite;
    composite.Title = QStringLiteral("Souhrn");
    composite.Add(makeReport(QStringLiteral("První")));
    composite.Add(makeReport(QStringLiteral("Druhá")));
    auto prepared = composite.Prepare(engine);
    ASSERT_EQ(prepared->PageCount(), 6);
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Strana")),
              (QStringList{"1:Strana 1 z 6", "2:Strana 2 z 6", "3:Strana 3 z 6", "4:Strana 4 z 6", "5:Strana 5 z 6",
                           "6:Strana 6 z 6"}));
    EXPECT_EQ(prepared->Title, QStringLiteral("Souhrn"));
}

TEST(Report, PageCountOfASingleReportIsKnownOnItsFirstPage)
{
    TReport report = Report();
    report.Bands.push_back(Band(TBandKind::PageHeader, 10));
    report.Bands.back().Controls.push_back(
        SystemData(TSystemData::PageCount, QStringLiteral("Stran: "), QStringLiteral("Stran")));
    report.Bands.push_back(Band(TBandKind::Detail, 10));
    report.Bands.back().Controls.push_back(Field(QStringLiteral("Nazev")));
    auto items = Items(60); // 26 rows a page under the header
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    std::vector<int> announced;
    QObject::connect(&engine, &TReportEngine::PageAvailable, [&](int count) { announced.push_back(count); });
    auto prepared = engine.Prepare(report);
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Stran")),
              (QStringList{"1:Stran: 3", "2:Stran: 3", "3:Stran: 3"}));
    // The counting pass announces nothing.
    EXPECT_EQ(announced, (std::vector<int>{1, 2, 3}));
}

// Three master records (Items) and the lines of the first and the third, linked by Cislo: what a sub-detail
// band prints under each master record.
struct MastersWithLines
{
    MastersWithLines()
    {
        lines.FieldDefs().AddCode("Cislo", "I");
        lines.FieldDefs().AddCode("Radek", "I");
        lines.FieldDefs().AddCode("Text", "A20");
        lines.IndexDefs().Add("", "Cislo;Radek", ixPrimary);
        lines.CreateAndOpen();
        for (auto [cislo, radek] : {std::pair{1, 1}, {1, 2}, {3, 1}}) {
            lines.Append();
            lines.FieldByName("Cislo")->SetAsInteger(cislo);
            lines.FieldByName("Radek")->SetAsInteger(radek);
            lines.FieldByName("Text")->SetAsString(QStringLiteral("řádek %1-%2").arg(cislo).arg(radek));
            lines.Post();
        }
        lines.SetMasterFields("Cislo");
        lines.SetMasterSource(&source);
    }
    // The masters as "dsAux", their lines as "dsAuxDetail".
    void Serve(TReportEngine &engine)
    {
        engine.SetDataSet(QStringLiteral("dsAux"), master.get());
        engine.SetDataSet(QStringLiteral("dsAuxDetail"), &lines);
    }

    std::unique_ptr<TMemTable> master = Items(3);
    TDataSource source{master.get()};
    TMemTable lines;
};

TEST(Report, SubDetailPrintsTheDetailRecordsOfEachMasterRecord)
{
    MastersWithLines data;

    TReport report = Report();
    report.Bands.push_back(Band(TBandKind::Detail, 5));
    report.Bands.back().Controls.push_back(Field(QStringLiteral("Nazev")));
    TReportBand sub = Band(TBandKind::SubDetail, 5, QStringLiteral("ZauctDet"));
    sub.DataSet = QStringLiteral("dsAuxDetail");
    TReportControl text = Field(QStringLiteral("dsAuxDetail.Text"), 10);
    text.Name = QStringLiteral("Nazev");
    sub.Controls.push_back(text);
    report.Bands.push_back(sub);

    TReportEngine engine;
    data.Serve(engine);
    auto prepared = engine.Prepare(report);
    EXPECT_EQ(Texts(*prepared, 0),
              (QStringList{"Položka 1", "řádek 1-1", "řádek 1-2", "Položka 2", "Položka 3", "řádek 3-1"}));
}

// A sub-detail's header prints once before the first detail record of a master record, not for a
// master record without detail records, and not when its band is switched off (posting hidden).
TEST(Report, ASubDetailHeaderPrintsOnceBeforeTheFirstDetailRecord)
{
    const struct
    {
        const char *Name;
        bool HeaderEnabled;
        QStringList Texts;
    } cases[] = {
        {"shown", true,
         {"Položka 1", "Zaúčtování", "řádek 1-1", "řádek 1-2", "Položka 2", "Položka 3", "Zaúčtování", "řádek 3-1"}},
        {"hidden", false, {"Položka 1", "řádek 1-1", "řádek 1-2", "Položka 2", "Položka 3", "řádek 3-1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        MastersWithLines data;

        TReport report = Report();
        report.Bands.push_back(Band(TBandKind::Detail, 5));
        report.Bands.back().Controls.push_back(Field(QStringLiteral("Nazev")));
        TReportBand header = Band(TBandKind::Child, 5, QStringLiteral("ZauctZahl"));
        header.Enabled = c.HeaderEnabled;
        header.Controls.push_back(Label(QStringLiteral("Zaúčtování")));
        report.Bands.push_back(header);
        TReportBand sub = Band(TBandKind::SubDetail, 5, QStringLiteral("ZauctDet"));
        sub.DataSet = QStringLiteral("dsAuxDetail");
        sub.Header = QStringLiteral("ZauctZahl");
        sub.Controls.push_back(Field(QStringLiteral("dsAuxDetail.Text"), 10));
        report.Bands.push_back(sub);

        TReportEngine engine;
        data.Serve(engine);
        auto prepared = engine.Prepare(report);
        EXPECT_EQ(Texts(*prepared, 0), c.Texts);

        TReport unknown = report;
        unknown.Bands.back().Header = QStringLiteral("Chybi");
        EXPECT_THROW(engine.Prepare(unknown), EReportError);
    }
}

// A report of two lists and no master (income and expense side by side in one report): each list has
// its header and a footer whose sum counts that list's rows alone; an empty list prints neither.
TEST(Report, TwoListsEachCloseWithTheirOwnTotals)
{
    const struct
    {
        const char *Name;
        int Income, Expense;
        QStringList Texts;
    } cases[] = {
        {"both lists", 2, 3,
         {"Příjmy", "Položka 1", "Položka 2", "Celkem 3", "Výdaje", "Položka 1", "Položka 2", "Položka 3",
          "Celkem 6"}},
        {"no expense", 1, 0, {"Příjmy", "Položka 1", "Celkem 1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TReport report = Report();
        report.DataSet.clear();
        const char *lists[2][3] = {{"Prijmy", "Příjmy", "ZahlaviP"}, {"Vydaje", "Výdaje", "ZahlaviV"}};
        for (const auto &list : lists) {
            const QString name = QString::fromLatin1(list[0]);
            TReportBand header = Band(TBandKind::Child, 5, QString::fromLatin1(list[2]));
            header.Controls.push_back(Label(QString::fromUtf8(list[1])));
            report.Bands.push_back(header);
            TReportBand footer = Band(TBandKind::Child, 5, QStringLiteral("Soucet") + name);
            footer.Controls.push_back(Expression(QStringLiteral("'Celkem ' + STR(SUM(%1.Castka))").arg(name)));
            report.Bands.push_back(footer);
            TReportBand sub = Band(TBandKind::SubDetail, 5, name);
            sub.DataSet = name;
            sub.Header = header.Name;
            sub.Footer = footer.Name;
            sub.Controls.push_back(Field(name + QStringLiteral(".Nazev")));
            report.Bands.push_back(sub);
        }
        auto income = Items(c.Income);
        auto expense = Items(c.Expense);
        TReportEngine engine;
        engine.SetDataSet(QStringLiteral("Prijmy"), income.get());
        engine.SetDataSet(QStringLiteral("Vydaje"), expense.get());
        auto prepared = engine.Prepare(report);
        EXPECT_EQ(Texts(*prepared, 0), c.Texts);

        TReport unknown = report;
        unknown.Bands.back().Footer = QStringLiteral("Chybi");
        EXPECT_THROW(engine.Prepare(unknown), EReportError);
    }
}

TEST(Report, CancelLeavesTheFinishedPagesUsable)
{
    TReport report = Report();
    report.Bands.push_back(Band(TBandKind::Detail, 10));
    report.Bands.back().Controls.push_back(Field(QStringLiteral("Nazev")));
    auto items = Items(300);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    std::vector<int> announced;
    const auto cancelAtThree = QObject::connect(&engine, &TReportEngine::PageAvailable, [&](int count) {
        announced.push_back(count);
        if (count == 3)
            engine.Cancel();
    });
    int lastPercent = -1;
    QObject::connect(&engine, &TReportEngine::ProgressChanged, [&](int percent) { lastPercent = percent; });
    auto prepared = engine.Prepare(report);
    EXPECT_TRUE(engine.Cancelled());
    EXPECT_EQ(announced, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(prepared->PageCount(), 3);
    EXPECT_GT(lastPercent, 0);
    EXPECT_LT(lastPercent, 100);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(int(detailRecords(*prepared, p).size()), 27);
        QImage image(210, 297, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        prepared->PaintPage(painter, p, QRectF(0, 0, 210, 297));
        painter.end();
        EXPECT_NE(image, [] {
            QImage w(210, 297, QImage::Format_RGB32);
            w.fill(Qt::white);
            return w;
        }());
    }
    // A new run starts afresh.
    QObject::disconnect(cancelAtThree);
    EXPECT_EQ(engine.Prepare(report)->PageCount(), 12);
}

namespace {
struct BadExpressionRow
{
    const char *name;
    const char *expression;
    const char *reason;
};

class BadExpressions : public ::testing::TestWithParam<BadExpressionRow>
{};
} // namespace

TEST_P(BadExpressions, AreRefusedNamingTheControlAndTheExpression)
{
    TReport report = Report();
    report.Bands.push_back(Band(TBandKind::Summary, 5));
    report.Bands.back().Controls.push_back(
        Expression(QString::fromUtf8(GetParam().expression), QStringLiteral("CelkemCastka")));
    auto items = Items(2);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    try {
        engine.Prepare(report);
        FAIL() << "no error";
    } catch (const EReportError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("CelkemCastka"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().expression))) << e.what();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().reason))) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Report, BadExpressions,
                         ::testing::Values(BadExpressionRow{"UnknownField", "SUM(dsAux.Neni)",
                                                            "neznámé pole dsAux.Neni"},
                                           BadExpressionRow{"UnknownFunction", "Nazdar(1)", "neznámá funkce Nazdar"},
                                           BadExpressionRow{"OpenBracket", "(1 + 2", "chybí pravá závorka"},
                                           BadExpressionRow{"OpenText", "'Strana ", "neukončený text"},
                                           BadExpressionRow{"NestedTotal", "SUM(SUM(Castka))", "součet uvnitř součtu"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Report, MissingDataSetIsNamed)
{
    TReport report = Report();
    report.Bands.push_back(Band(TBandKind::Detail, 5));
    TReportEngine engine;
    try {
        engine.Prepare(report);
        FAIL() << "no error";
    } catch (const EReportError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("dsAux"))) << e.what();
    }
}

TEST(Report, ChildBandFollowsItsBandAndColumnHeaderRepeatsOnEveryPage)
{
    TReport report = Report();
    TReportBand header = Band(TBandKind::ColumnHeader, 6, QStringLiteral("ZahlaviSloupcu"));
    header.Controls.push_back(Label(QStringLiteral("Název")));
    header.Controls.back().Name = QStringLiteral("TxtNazev");
    header.Child = std::make_unique<TReportBand>(Band(TBandKind::Child, 5, QStringLiteral("ZahlaviSloupcuPodtrzeni")));
    TReportControl line;
    line.Kind = TControlKind::Line;
    line.Width = 190;
    line.Height = 0.5;
    header.Child->Controls.push_back(line);
    header.Child->Controls.push_back(Label(QStringLiteral("—"), 0, 1, 10));
    header.Child->Controls.back().Name = QStringLiteral("Pod");
    report.Bands.push_back(std::move(header));
    report.Bands.push_back(Band(TBandKind::Detail, 10));
    report.Bands.back().Controls.push_back(Field(QStringLiteral("Nazev")));
    auto items = Items(40);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    auto prepared = engine.Prepare(report);
    ASSERT_EQ(prepared->PageCount(), 2);
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("TxtNazev")), (QStringList{"1:Název", "2:Název"}));
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Pod")), (QStringList{"1:—", "2:—"}));
    EXPECT_EQ(Texts(*prepared, 0).mid(0, 3), (QStringList{"Název", "—", "Položka 1"}));
    // 277 mm less 11 mm of header: 26 rows.
    EXPECT_EQ(int(detailRecords(*prepared, 0).size()), 26);
}

namespace {
const TPageRecording::Image *firstImage(const TPreparedReport &report, int page)
{
    for (const auto &command : report.Page(page).Recording.Commands())
        if (const auto *image = std::get_if<TPageRecording::Image>(&command))
            return image;
    return nullptr;
}
} // namespace

TEST(Report, ImagesFromALogoFileAndFromABlobField)
{
    QTemporaryDir dir;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    QImage photo(16, 16, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");

    TMemTable cards;
    cards.FieldDefs().AddCode("Cislo", "I");
    cards.FieldDefs().AddCode("Foto", "B");
    cards.IndexDefs().Add("", "Cislo", ixPrimary);
    cards.CreateAndOpen();
    cards.Append();
    cards.FieldByName("Cislo")->SetAsInteger(1);
    cards.FieldByName("Foto")->SetValue(png);
    cards.Post();

    TReport report = Report();
    report.Folder = dir.path();
    TReportBand header = Band(TBandKind::PageHeader, 25);
    TReportControl file;
    file.Kind = TControlKind::Image;
    file.ImageFile = QStringLiteral("logo.png");
    file.Width = 40;
    file.Height = 20;
    header.Controls.push_back(file);
    TReportBand detail = Band(TBandKind::Detail, 20);
    TReportControl blob;
    blob.Kind = TControlKind::Image;
    blob.DataField = QStringLiteral("Foto");
    blob.Width = blob.Height = 16;
    detail.Controls.push_back(blob);
    report.Bands = {header, detail};

    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), &cards);
    auto prepared = engine.Prepare(report);
    std::vector<QRgb> colours;
    for (const auto &command : prepared->Page(0).Recording.Commands())
        if (const auto *image = std::get_if<TPageRecording::Image>(&command))
            colours.push_back(image->image.pixel(0, 0));
    EXPECT_EQ(colours, (std::vector<QRgb>{QColor(Qt::red).rgb(), QColor(Qt::blue).rgb()}));
    ASSERT_TRUE(firstImage(*prepared, 0));
    const double k = prepared->Dpi() / 25.4;
    EXPECT_NEAR(firstImage(*prepared, 0)->target.width(), 40 * k, 1e-6);

    // A logo from data may not leave the template's folder.
    report.Bands[0].Controls[0].ImageFile = QStringLiteral("../logo.png");
    EXPECT_THROW(engine.Prepare(report), EReportError);
    report.Bands[0].Controls[0].ImageFile = QStringLiteral("chybi.png");
    try {
        engine.Prepare(report);
        FAIL() << "no error";
    } catch (const EReportError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("chybi.png"))) << e.what();
    }
}

TEST(Report, DataAwareBarCodeTakesItsCodeFromTheRecord)
{
    TMemTable cards;
    cards.FieldDefs().AddCode("Cislo", "I");
    cards.FieldDefs().AddCode("Ean", "A13");
    cards.IndexDefs().Add("", "Cislo", ixPrimary);
    cards.CreateAndOpen();
    int n = 0;
    for (const char *code : {"4006381333931", "400638133393", "5901234123457"}) {
        cards.Append();
        cards.FieldByName("Cislo")->SetAsInteger(++n);
        cards.FieldByName("Ean")->SetAsString(QString::fromLatin1(code));
        cards.Post();
    }
    TReport report = Report();
    TReportBand detail = Band(TBandKind::Detail, 22);
    TReportControl code;
    code.Kind = TControlKind::DBBarcode;
    code.Name = QStringLiteral("Kod");
    code.DataField = QStringLiteral("Ean");
    code.Width = 30;
    code.Height = 21;
    detail.Controls.push_back(code);
    report.Bands = {detail};
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), &cards);
    auto prepared = engine.Prepare(report);
    // The code with a wrong check digit prints the error picture, not a code.
    EXPECT_EQ(ControlTexts(*prepared, QStringLiteral("Kod")), (QStringList{"1:4006381333931", "1:5901234123457"}));
    int pictures = 0;
    for (const auto &command : prepared->Page(0).Recording.Commands())
        pictures += std::holds_alternative<TPageRecording::Image>(command);
    EXPECT_EQ(pictures, 3);
}
