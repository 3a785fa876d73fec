/*
 * Writes prepared reports to PDF and reads the files back with pdftotext, pdffonts and pdfinfo, so
 * the checks rest on what other programs find in them. Each test takes a template, lets the engine
 * fill it from rows bound as dsAux, writes it through ReportPdf and looks for rows on either side
 * of a page break. Where the breaks fall depends on the band heights and the paper, so changing a
 * height moves the expected row numbers.
 */
#include "ReportTestSupport.h"

#include "platform/report/ReportErrors.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportTemplateFile.h"
#include "platform/report/TReportEngine.h"
#include "tests/support/QtPrinters.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ReportTest;

namespace {
// A failure comes back as text instead of stopping the test: the search for expected content then
// fails, and the message printed with it names the program and its error output.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The same number as first and last page limits the text to one page, counted from one.
QString pageText(const QString &pdf, int page)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), pdf, QStringLiteral("-")});
}
} // namespace

TEST(ReportPdf, HoldsTheCzechTextOnTheRightPagesWithFontsEmbedded)
{
    const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
    TReport report = Report(czech);
    report.Bands.push_back(Band(TBandKind::PageHeader, 10));
    TReportControl title = SystemData(TSystemData::ReportTitle, {}, {}, 120);
    // The title, the name and the amount use different font families, so the file has to embed
    // three of them.
    title.Font = TReportFont{QStringLiteral("Times New Roman"), 12, true};
    report.Bands.back().Controls.push_back(title);
    report.Bands.push_back(Band(TBandKind::Detail, 10));
    report.Bands.back().Controls.push_back(Field(QStringLiteral("Nazev")));
    TReportControl amount = Field(QStringLiteral("Castka"), 100, 40);
    // The mask turns 1234.5 into "1 234,50 Kč": grouped thousands, a decimal comma and two places.
    amount.Mask = QStringLiteral("#,##0.00 Kč");
    amount.Alignment = Qt::AlignRight;
    amount.Font = TReportFont{QStringLiteral("Courier New"), 9};
    report.Bands.back().Controls.push_back(amount);
    report.Bands.push_back(Band(TBandKind::PageFooter, 8));
    report.Bands.back().Controls.push_back(SystemData(TSystemData::PageNumber, QStringLiteral("Strana "), {}, 40));

    auto items = Items(30); // 25 rows on a page
    // Changes the amount of the last row, number 30, which lands on the second page. The row must
    // be put into editing before the value is set, and posted before the engine reads it.
    items->Last();
    items->Edit();
    items->FieldByName("Castka")->SetAsFloat(1234.5);
    items->Post();
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    auto prepared = engine.Prepare(report);
    ASSERT_EQ(prepared->PageCount(), 2);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sestava.pdf"));
    ReportPdf::Write(*prepared, pdf);
    const QString first = pageText(pdf, 1);
    const QString second = pageText(pdf, 2);
    EXPECT_TRUE(first.contains(czech)) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Položka 25"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Položka 26"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Strana 1")));
    EXPECT_TRUE(second.contains(QStringLiteral("Položka 26"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Strana 2")));
    // The thousands separator may be read back as a plain or a no-break space, so both are
    // accepted.
    EXPECT_TRUE(second.contains(QStringLiteral("1 234,50 Kč")) || second.contains(QStringLiteral("1\u00A0234,50 Kč")))
        << second.toStdString();

    // The Liberation families stand in for the font names asked for in the template: Sans for the
    // default, Serif for Times New Roman, Mono for Courier New.
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    for (const char *family : {"LiberationSans", "LiberationSerif", "LiberationMono"})
        EXPECT_TRUE(fonts.contains(QLatin1String(family))) << fonts.toStdString();
    // pdffonts prints two heading lines before one line for each font, and the split leaves an
    // empty piece after the last line break.
    for (const QString &line : fonts.split(u'\n').mid(2))
        if (!line.trimmed().isEmpty())
            EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << line.toStdString();

    // A4 measures about 595.28 x 841.89 points; the pattern takes the decimals as well as the
    // rounded 595 x 842.
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+595\\.\\d* x 841\\.\\d*|Page size:\\s+595 x 842"))))
        << info.toStdString();
}

TEST(ReportPdf, LandscapePagesAndAPageRange)
{
    TReport report = Report();
    report.Page.Orientation = TOrientation::Landscape;
    report.Bands.push_back(Band(TBandKind::Detail, 10));
    report.Bands.back().Controls.push_back(Field(QStringLiteral("Nazev")));
    auto items = Items(40); // 19 rows a page: three pages
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    auto prepared = engine.Prepare(report);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rozsah.pdf"));
    // Forty rows fill the pages with 19, 19 and 2, and the range leaves out the first.
    ReportPdf::Write(*prepared, pdf, 2, 3);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12]\\.?\\d* x 595"))))
        << info.toStdString();
    // Page 1 of the file is page 2 of the report, so it opens with row 20, the one after the first
    // 19.
    EXPECT_TRUE(pageText(pdf, 1).contains(QStringLiteral("Položka 20")));
    // Page 4 lies past the last of three pages; such a range must throw.
    EXPECT_THROW(ReportPdf::Write(*prepared, dir.filePath(QStringLiteral("x.pdf")), 4, 4), EReportError);
}

TEST(ReportPdf, TemplateFromItsFolderPreparedIntoAPdf)
{
    QTemporaryDir dir;
    TReport written = SmallReport();
    written.Title = QStringLiteral("Kniha faktur – září");
    // The template is found again by its file name without folder or extension. The title's dash
    // and accented letter have to survive both the template file and the PDF.
    ReportTemplateFile::Save(written, dir.filePath(QStringLiteral("KnihaFaktur.qr2")));
    TReportTemplates templates;
    templates.AddFolder(dir.path());
    const TReport report = templates.Load(QStringLiteral("KnihaFaktur"));
    auto items = Items(50); // 44 rows on the first page
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    auto prepared = engine.Prepare(report);
    const QString pdf = dir.filePath(QStringLiteral("kniha.pdf"));
    ReportPdf::Write(*prepared, pdf);
    const QString first = pageText(pdf, 1);
    const QString second = pageText(pdf, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Kniha faktur – září")));
    // Rows 1 to 44 fill the first page and 45 to 50 go over to the second.
    EXPECT_TRUE(first.contains(QStringLiteral("Položka 44\n")));
    EXPECT_FALSE(first.contains(QStringLiteral("Položka 45")));
    EXPECT_TRUE(second.contains(QStringLiteral("Položka 50")));
    // 1275 is 1 + 2 + … + 50, or 50 * 51 / 2, and it has to stand on the page where the rows end.
    EXPECT_TRUE(second.contains(QStringLiteral("1\u00A0275,00")) || second.contains(QStringLiteral("1 275,00")))
        << second.toStdString();
}
