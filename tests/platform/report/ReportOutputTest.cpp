/*
 * Sends prepared reports through the saved file, the export filters and the printer, and checks
 * what comes out. The engine fills SmallReport from rows bound as dsAux, and the output is
 * compared with the prepared pages, with golden files or with the text that pdftotext finds in a
 * PDF. The failure cases check the exact message for a damaged file, an unknown filter and an
 * absent printer. Output goes to temporary folders that are deleted when each test ends.
 */
#include "ReportTestSupport.h"

#include "platform/report/PreparedReportFile.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/TReportEngine.h"
#include "platform/report/TReportExportFilters.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ReportTest;

namespace {
// The rows and the engine are destroyed on return, so callers work with a prepared report whose
// data set no longer exists.
std::unique_ptr<TPreparedReport> prepareSmall(int rows = 3)
{
    auto items = Items(rows);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    return engine.Prepare(SmallReport());
}

// Draws at two pixels a millimetre of an A4 page: 210 x 297 mm become 420 x 594.
QImage render(const TPreparedReport &report, int page)
{
    QImage image(420, 594, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill two renderings of the same page could
    // differ.
    image.fill(Qt::white);
    QPainter painter(&image);
    report.PaintPage(painter, page, QRectF(0, 0, 420, 594));
    return image;
}

// A file that cannot be opened gives the same empty bytes as an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The "-" sends the text to standard output. If pdftotext does not start, the result is empty and
// a search for expected text fails.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

TEST(PreparedReportFile, SavedAndLoadedGivesTheSamePages)
{
    auto items = Items(70);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    TReport report = SmallReport();
    // A shape with its own line style and brush, so the saved pages have to carry more than texts.
    TReportControl round;
    round.Kind = TControlKind::RoundRect;
    round.Style = TStyleRect::srTopLine;
    round.Brush = QColor(Qt::lightGray);
    report.Bands[0].Controls.push_back(round);
    auto prepared = engine.Prepare(report);
    // The loop below should also compare a page after the first.
    ASSERT_GT(prepared->PageCount(), 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sestava.qrp"));
    PreparedReportFile::Save(*prepared, path);
    auto loaded = PreparedReportFile::Load(path);
    ASSERT_EQ(loaded->PageCount(), prepared->PageCount());
    EXPECT_EQ(loaded->Title, prepared->Title);
    EXPECT_EQ(loaded->Dpi(), prepared->Dpi());
    for (int p = 0; p < prepared->PageCount(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(loaded->Page(p).SizeMm, prepared->Page(p).SizeMm);
        EXPECT_EQ(loaded->Page(p).Texts, prepared->Page(p).Texts);
        // Compares pixel by pixel, which catches lost fonts, lines or positions that equal texts
        // would not show.
        EXPECT_EQ(render(*loaded, p), render(*prepared, p));
    }
}

namespace {
struct BadFileRow
{
    const char *name;
    QByteArray content;
};

class DamagedPreparedFiles : public ::testing::TestWithParam<BadFileRow>
{};
} // namespace

TEST_P(DamagedPreparedFiles, AreRefusedNamingTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vadna.qrp"));
    QByteArray content = GetParam().content;
    // The word is a marker, not the content: a real report is saved and its last third cut off, so
    // 900 bytes would leave 600. The start of the file is thus genuine and only the end is
    // missing.
    if (content == "truncated") {
        PreparedReportFile::Save(*prepareSmall(), path);
        content = readAll(path);
        content.chop(content.size() / 3);
    }
    // Opening for writing empties the file first, so nothing of the complete report stays behind
    // the shortened content.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    try {
        PreparedReportFile::Load(path);
        // Reached only when Load returns normally; FAIL leaves the test without throwing, so the
        // handler below does not see it.
        FAIL() << "no error";
    } catch (const EReportError &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Soubor sestavy \"%1\" je poškozený nebo nejde o uloženou sestavu.").arg(path));
    }
}

INSTANTIATE_TEST_SUITE_P(PreparedReportFile, DamagedPreparedFiles,
                         ::testing::Values(BadFileRow{"Empty", QByteArray()},
                                           BadFileRow{"Text", "Dobrý den, toto není sestava"},
                                           BadFileRow{"Truncated", "truncated"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ReportExport, FiltersAreListedByNameAndAMissingOneIsNamed)
{
    QStringList names;
    for (const TReportExportFilter *f : TReportExportFilters::Global().Filters())
        names << f->Name;
    // Only the first four names are compared, so filters registered after them do not disturb the
    // test.
    EXPECT_EQ(names.mid(0, 4), (QStringList{"PDF", "TXT", "CSV", "HTML"}));
    try {
        TReportExportFilters::Global().Get(QStringLiteral("XLS"));
        FAIL() << "no error";
    } catch (const EReportError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Exportní filtr \"XLS\" není registrován."));
    }
}

namespace {
struct ExportRow
{
    const char *filter;
    const char *golden; // empty: checked otherwise
};

class ExportFilters : public ::testing::TestWithParam<ExportRow>
{};
} // namespace

TEST_P(ExportFilters, WriteTheSmallReport)
{
    auto prepared = prepareSmall();
    QTemporaryDir dir;
    const TReportExportFilter &filter = TReportExportFilters::Global().Get(QString::fromLatin1(GetParam().filter));
    const QString path = dir.filePath(QStringLiteral("export") + filter.Extension);
    filter.Export(*prepared, path);
    // An empty name has the terminating zero as its first character, so the PDF row goes to the
    // text search instead of a golden file.
    if (*GetParam().golden)
        ExpectGolden(QStringLiteral("tests/platform/report/golden/") + QLatin1String(GetParam().golden), readAll(path));
    else
        EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Přehled položek")));
}

INSTANTIATE_TEST_SUITE_P(ReportExport, ExportFilters,
                         ::testing::Values(ExportRow{"PDF", ""}, ExportRow{"TXT", "small.txt"},
                                           ExportRow{"CSV", "small.csv"}, ExportRow{"HTML", "small.html"}),
                         [](const auto &info) { return std::string(info.param.filter); });

TEST(ReportPrinting, PrintsAPageRangeToAPdfPrinter)
{
    auto items = Items(120);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    auto prepared = engine.Prepare(SmallReport());
    ASSERT_GE(prepared->PageCount(), 3);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("tisk.pdf")));
    // Page numbers count from one and both ends are included, so 2 to 3 prints two pages.
    ReportPrinting::Print(*prepared, printer, 2, 3);
    const QString text = pdfText(printer.outputFileName());
    // pdftotext ends each page with a form feed, so the count is the number of printed pages.
    EXPECT_EQ(text.count(u'\f'), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Položka 50"))) << text.toStdString();
    // The line break keeps "Položka 1" from matching "Položka 100", which belongs to a page that
    // is printed.
    EXPECT_FALSE(text.contains(QStringLiteral("Položka 1\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Přehled položek")));
}

TEST(ReportPrinting, WithoutAPrinterSaysSoAndPrintsNothing)
{
    // With a printer installed the call would go on past the message under test.
    if (ReportPrinting::HasPrinter())
        GTEST_SKIP() << "a printer is installed here";
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    EXPECT_FALSE(ReportPrinting::PrintWithDialog(*prepareSmall()));
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Last().Text, ReportPrinting::NoPrinterMessage);
    // The message has to come before any dialog is opened.
    EXPECT_TRUE(dialogs.Asked().empty());
}
