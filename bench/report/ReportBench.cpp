/*
 * Measures what it costs to turn 40,000 generated rows into a PDF of groups of 40 rows, by four
 * routes that share one table. Three of them run the same report template through the report
 * engine, fed by an open table, by a handwritten query or by a report definition read from disk.
 * The fourth paints similar text directly with QPainter and serves as the baseline. The table is
 * built once, before the benchmarks run, and they only read it. Each benchmark publishes its page
 * count, which has to agree for the times to be comparable.
 */
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/report/ReportTemplateFile.h"
#include "platform/sys/Cp1250Codec.h"
#include "reports/framework/RegisterReportFramework.h"
#include "reports/framework/ReportGroups.h"
#include "reports/framework/TReportRec.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TReportEngine.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int Rows = 40'000;
// Used both for the group numbers stored in the table and for the page breaks of the raw painter,
// so the two layouts change together.
constexpr int RowsPerPage = 40;

struct Listing
{
    Listing()
        : db(dir.filePath(QStringLiteral("data")))
    {
        TTable table(&db);
        table.SetTableName(QStringLiteral("Polozky.DB"));
        table.FieldDefs().AddCode(QStringLiteral("Cislo"), QStringLiteral("I"));
        table.FieldDefs().AddCode(QStringLiteral("Skupina"), QStringLiteral("I"));
        table.FieldDefs().AddCode(QStringLiteral("Nazev"), QStringLiteral("A40"));
        table.FieldDefs().AddCode(QStringLiteral("Datum"), QStringLiteral("D"));
        table.FieldDefs().AddCode(QStringLiteral("Castka"), QStringLiteral("$"));
        table.IndexDefs().Add(QString(), QStringLiteral("Cislo"), ixPrimary);
        table.CreateTable();
        const QString name = TDatabase::TableIdentifier(QStringLiteral("Polozky.DB"));
        // Integer division numbers the groups from 0: rows 1 to 40 get 0, row 41 gets 1, and row
        // 40,000 gets 999. The first group's amounts add up to 820 x 1.25 = 1,025. The single date
        // lies after the 1 January 2024 bound used by the query and definition benchmarks, so
        // their filter is evaluated but removes no row.
        db.ExecSQL(QStringLiteral("INSERT INTO \"%1\" (Cislo, Skupina, Nazev, Datum, Castka) "
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "SELECT i, (i - 1) / ?, 'Položka čeština ' || i, '2024-03-15', i * 1.25 FROM n")
                       .arg(name),
                   {Rows, RowsPerPage});
    }
    // Declared before db, which opens a path inside it; the folder is therefore also removed after
    // db is destroyed.
    QTemporaryDir dir;
    TDatabase db;
};

Listing &listing()
{
    static Listing data;
    return data;
}

// Builds one control of a band. The kind decides whether the string is stored as a field name, an
// expression or literal text; it also becomes the control's name. The height is fixed at 5, which
// fits the lowest band that holds controls, the detail band of 6.2.
TReportControl text(TControlKind kind, const QString &what, double left, double width,
                    Qt::Alignment alignment = Qt::AlignLeft)
{
    TReportControl c;
    c.Kind = kind;
    c.Name = what;
    if (kind == TControlKind::DataField)
        c.DataField = what;
    else if (kind == TControlKind::Expression)
        c.Expression = what;
    else
        c.Text = what;
    c.Left = left;
    c.Width = width;
    c.Height = 5;
    c.Alignment = alignment;
    return c;
}

// Page header, 40 detail rows and the group footer with its sums on each page, page footer.
TReport listingReport()
{
    // A full group takes 10 for the page header, 40 x 6.2 = 248 for the rows, 8 for the group
    // footer and 7 for the page footer, 273 together. Check that sum against the page height
    // before changing a band or RowsPerPage.
    TReport r;
    r.Name = QStringLiteral("bench");
    r.Title = QStringLiteral("Přehled položek");
    r.DataSet = QStringLiteral("dsAux");
    r.Font.Size = 9;
    TReportBand header;
    header.Kind = TBandKind::PageHeader;
    header.Height = 10;
    header.Controls.push_back(text(TControlKind::Label, QStringLiteral("Přehled položek"), 0, 100));
    r.Bands.push_back(header);
    TReportBand group;
    group.Kind = TBandKind::GroupHeader;
    group.Height = 0;
    group.GroupExpression = QStringLiteral("Skupina");
    // Refers to the group footer band below by its Name; the two strings have to stay equal.
    group.Footer = QStringLiteral("Pata");
    r.Bands.push_back(group);
    TReportBand detail;
    detail.Kind = TBandKind::Detail;
    detail.Height = 6.2;
    detail.Controls.push_back(text(TControlKind::DataField, QStringLiteral("Cislo"), 0, 20, Qt::AlignRight));
    detail.Controls.push_back(text(TControlKind::DataField, QStringLiteral("Nazev"), 25, 80));
    detail.Controls.push_back(text(TControlKind::DataField, QStringLiteral("Datum"), 110, 25));
    detail.Controls.push_back(text(TControlKind::DataField, QStringLiteral("Castka"), 140, 45, Qt::AlignRight));
    // Applies to the control pushed last, the amount, so this line has to follow directly after
    // that push.
    detail.Controls.back().Mask = QStringLiteral("#,##0.00");
    r.Bands.push_back(detail);
    TReportBand footer;
    footer.Kind = TBandKind::GroupFooter;
    footer.Name = QStringLiteral("Pata");
    footer.Height = 8;
    TReportControl sum = text(TControlKind::Expression, QStringLiteral("SUM(Castka)"), 140, 45, Qt::AlignRight);
    sum.Mask = QStringLiteral("#,##0.00");
    // The total has to start again for each group; the second footer is meant to show rows 41 to
    // 80, not 1 to 80. The count below needs the same setting.
    sum.ResetAfterPrint = true;
    footer.Controls.push_back(sum);
    TReportControl count = text(TControlKind::Expression, QStringLiteral("'Záznamů: '+COUNT"), 0, 60);
    count.ResetAfterPrint = true;
    footer.Controls.push_back(count);
    r.Bands.push_back(footer);
    TReportBand pageFooter;
    pageFooter.Kind = TBandKind::PageFooter;
    pageFooter.Height = 7;
    pageFooter.Controls.push_back(
        text(TControlKind::Expression, QStringLiteral("'Strana '+PAGENUMBER"), 150, 40, Qt::AlignRight));
    r.Bands.push_back(pageFooter);
    return r;
}

// Returns the resident memory of the process in kB, taken from the VmRSS line that Linux provides.
// A line such as "VmRSS: 123456 kB" is cut after the colon, trimmed and split at the space, giving
// 123456. Where the file or the line is absent the result is 0, and the growth computed from it is
// 0 too.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

void BM_ReportToPdf(benchmark::State &state)
{
    TTable table(&listing().db);
    table.SetTableName(QStringLiteral("Polozky.DB"));
    table.Open();
    const TReport report = listingReport();
    QTemporaryDir out;
    int pages = 0;
    double recordingBytes = 0, textBytes = 0, rssGrowth = 0;
    for (auto _ : state) {
        TReportEngine engine;
        engine.SetDataSet(QStringLiteral("dsAux"), &table);
        // The two readings enclose Prepare alone, so the memory used for writing the PDF does not
        // enter the growth.
        const long before = residentKb();
        auto prepared = engine.Prepare(report);
        // The first run shows the growth; later runs reuse the memory the first one freed.
        rssGrowth = std::max(rssGrowth, double(residentKb() - before) * 1024);
        ReportPdf::Write(*prepared, out.filePath(QStringLiteral("sestava.pdf")));
        pages = prepared->PageCount();
        // Started again in each iteration, so the counters describe one prepared report and not
        // the sum of three.
        recordingBytes = textBytes = 0;
        for (int p = 0; p < pages; ++p) {
            recordingBytes += double(prepared->Page(p).Recording.ByteSize());
            // Estimates the size of the stored texts: the structure itself plus two bytes for each
            // UTF-16 unit the two strings have reserved. Capacity is used instead of length
            // because the reserved space is what occupies memory.
            for (const TPageText &t : prepared->Page(p).Texts)
                textBytes += sizeof(TPageText) + (t.Text.capacity() + t.Control.capacity()) * 2.0;
        }
    }
    state.counters["pages"] = pages;
    state.counters["recording_KiB_per_page"] = recordingBytes / pages / 1024;
    state.counters["texts_KiB_per_page"] = textBytes / pages / 1024;
    // The growth was converted from kB to bytes above, so the division by 1024 brings it back to
    // KiB.
    state.counters["rss_KiB_per_page"] = rssGrowth / pages / 1024;
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same text, read the same way, painted straight into the PDF writer.
void BM_RawPainterToPdf(benchmark::State &state)
{
    TTable table(&listing().db);
    table.SetTableName(QStringLiteral("Polozky.DB"));
    table.Open();
    QTemporaryDir out;
    QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(out.filePath(QStringLiteral("raw.pdf")));
        // Has to match the 96 in k below, which converts millimetres to the writer's units: 10 mm
        // become about 37.8. The font metrics are also taken from the writer, so the resolution is
        // set before they are created.
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the coordinates start at the paper's edge, so the columns carry their
        // own offset of 10 mm: the template's 0, 25, 110 and 140 become 10, 35, 120 and 150.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Declared after the writer so that it is destroyed first and painting ends while the
        // writer still exists.
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(9);
        painter.setFont(font);
        const double k = 96 / 25.4;
        const QFontMetricsF metrics(font, &writer);
        // Aligns text to the right edge of a column by subtracting its measured width. drawText
        // places the baseline, so the ascent is added to make y the top of the line.
        auto right = [&](double x, double width, double y, const QString &s) {
            painter.drawText(QPointF((x + width) * k - metrics.horizontalAdvance(s), y * k + metrics.ascent()), s);
        };
        pages = 0;
        // The previous iteration left the table at its end; without the rewind the later
        // iterations would paint nothing.
        table.First();
        while (!table.Eof()) {
            // The writer already starts with an open page, so a new one is requested only from the
            // second page on.
            if (pages++ > 0)
                writer.newPage();
            painter.drawText(QPointF(10 * k, 10 * k + metrics.ascent()), QStringLiteral("Přehled položek"));
            double y = 20, sum = 0;
            int count = 0;
            // The loop ends at a full page or at the end of the table. After 40 rows y is 20 + 40
            // x 6.2 = 268, where the sum and count are drawn, above the page number at 280.
            for (; count < RowsPerPage && !table.Eof(); ++count, table.Next(), y += 6.2) {
                right(10, 20, y, table.FieldByName(QStringLiteral("Cislo"))->DisplayText());
                painter.drawText(QPointF(35 * k, y * k + metrics.ascent()),
                                 table.FieldByName(QStringLiteral("Nazev"))->DisplayText());
                painter.drawText(QPointF(120 * k, y * k + metrics.ascent()),
                                 table.FieldByName(QStringLiteral("Datum"))->DisplayText());
                const double amount = table.FieldByName(QStringLiteral("Castka"))->AsFloat();
                sum += amount;
                right(150, 45, y, czech.toString(amount, 'f', 2));
            }
            right(150, 45, y, czech.toString(sum, 'f', 2));
            painter.drawText(QPointF(10 * k, y * k + metrics.ascent()), QStringLiteral("Záznamů: %1").arg(count));
            right(160, 40, 280, QStringLiteral("Strana %1").arg(pages));
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RawPainterToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// The engine alone on the same rows: the same statement written by hand, the same template.
void BM_QueryToPdf(benchmark::State &state)
{
    // Serves only to supply the SQL name of the table; it is not opened here.
    TTable table(&listing().db);
    table.SetTableName(QStringLiteral("Polozky.DB"));
    const TReport report = listingReport();
    QTemporaryDir out;
    int pages = 0;
    for (auto _ : state) {
        // Created inside the loop so that setting up, binding and running the statement count
        // towards the time. Ordering by Cislo also keeps the groups together, because Skupina
        // rises with it.
        TQuery query(&listing().db);
        query.SetSQL(QStringLiteral("SELECT Cislo, Skupina, Nazev, Datum, Castka FROM ") + GetSqlTableName(table) +
                     QStringLiteral(" WHERE Datum>=:p1 ORDER BY Cislo"));
        query.ParamByName(QStringLiteral("p1")) = QDate(2024, 1, 1);
        query.Open();
        TReportEngine engine;
        engine.SetDataSet(QStringLiteral("dsAux"), &query);
        auto prepared = engine.Prepare(report);
        ReportPdf::Write(*prepared, out.filePath(QStringLiteral("sestava.pdf")));
        pages = prepared->PageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_QueryToPdf)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same report from a definition: its SQL section read and bound, the provider of its type, its
// template, the engine and the PDF.
void BM_DefinitionToPdf(benchmark::State &state)
{
    QTemporaryDir reports;
    QDir().mkpath(reports.filePath(QStringLiteral("Predlohy")));
    // The template, its file name in the definition and the definition's own name are tied
    // together by strings: polozky.qr2 appears here and under Predloha, and the definition's file
    // name is repeated when the TReportRec is created.
    ReportTemplateFile::Save(listingReport(), reports.filePath(QStringLiteral("Predlohy/polozky.qr2")));
    QFile definition(reports.filePath(QStringLiteral("00100SS@Přehled položek.txt")));
    definition.open(QIODevice::WriteOnly);
    definition.write(ToCp1250(QStringLiteral(
        "[Nastaveni]\r\nTyp=3\r\nPredloha=polozky.qr2\r\n\r\n[Data1]\r\nZdroj=dsAux\r\n\r\n[dsAux]\r\n"
        "SELECT Cislo, Skupina, Nazev, Datum, Castka FROM \"Polozky.DB\" WHERE Datum>=:Od ORDER BY Cislo\r\n\r\n"
        "[dsAuxParametry]\r\nOd=Od\r\n")));
    // Closing flushes the text to disk before the report tree is built from the folder.
    definition.close();
    TTable table(&listing().db);
    table.SetTableName(QStringLiteral("Polozky.DB"));
    TReportEnvironment env;
    env.ReportsDir = reports.path();
    env.Database = [] { return &listing().db; };
    // Knows a single table, under its name without the extension and regardless of case; another
    // name yields an empty string.
    env.ResolveTable = [&](const QString &name) {
        return name.compare(QStringLiteral("Polozky"), Qt::CaseInsensitive) == 0 ? GetSqlTableName(table) : QString();
    };
    // The report receives a raw pointer into this tree, so root has to stay alive as long as
    // report does.
    const auto root = BuildReportTree(reports.path());
    TReportRec report(QStringLiteral("00100SS@Přehled položek.txt"), root.get());
    TReportRequest request;
    request.Rozsah = 4;
    request.Period.From = QDate(2024, 1, 1);
    QTemporaryDir out;
    int pages = 0;
    for (auto _ : state) {
        // The data sets of the run are in use until the PDF is written, so EndPrepare comes after
        // the engine and the writer have finished with them.
        report.BeginPrepare();
        const TPreparedRun run = report.Prepare(request, env);
        if (!run.Ok) {
            state.SkipWithError("the definition did not prepare");
            break;
        }
        TReportEngine engine;
        for (const auto &[name, dataSet] : run.DataSets)
            engine.SetDataSet(name, dataSet);
        auto prepared = engine.Prepare(run.Report);
        ReportPdf::Write(*prepared, out.filePath(QStringLiteral("sestava.pdf")));
        pages = prepared->PageCount();
        report.EndPrepare();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DefinitionToPdf)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
} // namespace

// The application object comes first because fonts and painting need it. The table is filled
// before the run, and the report types are registered before BM_DefinitionToPdf prepares its
// definition.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    listing();
    RegisterReportFramework(); // the report types, the no-data provider among them
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
