#include "app/maintenance/ProtocolReport.h"

#include "platform/db/TMemTable.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

struct ProtocolLine
{
    QString text;
    bool bold;
    QColor color;
};

// A protocol as the maintenance window writes it: plain, bold, red, blue and green lines, and one line
// longer than the page is wide.
const QList<ProtocolLine> &protocolLines()
{
    static const QList<ProtocolLine> lines{
        {QStringLiteral("Protokol o údržbě dat, 14.12.2026 03:20:00"), false, Qt::black},
        {QStringLiteral("Pekárna"), true, Qt::black},
        {QStringLiteral("-----------------------------------------"), false, Qt::black},
        {QStringLiteral("Kontrola a oprava tabulek"), true, Qt::black},
        {QStringLiteral("  LADRESY"), false, Qt::black},
        {QStringLiteral("    Záznam nelze přečíst: Kod=388"), false, Qt::red},
        {QStringLiteral(" varování: 2"), false, Qt::blue},
        {QStringLiteral("    ") + QStringLiteral("dlouhá zpráva ").repeated(20), false, Qt::red},
        {QStringLiteral("Údržba byla dokončena bez chyb."), true, QColor(0, 128, 0)},
        {QString(), false, Qt::black},
        {QStringLiteral("Doba provádění: 00:00:01"), false, Qt::black},
    };
    return lines;
}

void write(QTextDocument &document)
{
    QTextCursor cursor(&document);
    bool first = true;
    for (const ProtocolLine &line : protocolLines()) {
        QTextCharFormat format;
        format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
        format.setForeground(line.color);
        if (!first)
            cursor.insertBlock();
        first = false;
        cursor.setCharFormat(format);
        cursor.setBlockCharFormat(format);
        cursor.insertText(line.text, format);
    }
}

const TReportControl *control(const TReport &report, const QString &name)
{
    for (const TReportControl &c : report.Bands.front().Controls)
        if (c.Name == name)
            return &c;
    return nullptr;
}

TEST(ProtocolReport, PrintsEveryLineInItsWeightAndColour)
{
    QTextDocument document;
    write(document);
    const TProtocolReport built = BuildProtocolReport(document, QStringLiteral("Pekárna"));
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsProtokol"), built.Lines.get());
    const std::unique_ptr<TPreparedReport> prepared = engine.Prepare(built.Report);

    QStringList printed;
    QList<const TReportControl *> controls;
    int previousRecord = 0;
    for (int page = 0; page < prepared->PageCount(); ++page)
        for (const TPageText &text : prepared->Page(page).Texts) {
            // A wrapped line prints in pieces of one record.
            if (text.Record == previousRecord) {
                printed.last() += QLatin1Char(' ') + text.Text;
                continue;
            }
            previousRecord = text.Record;
            printed << text.Text;
            controls << control(built.Report, text.Control);
        }
    // An empty line leaves its space and prints no text.
    QList<ProtocolLine> lines = protocolLines();
    lines.removeIf([](const ProtocolLine &line) { return line.text.isEmpty(); });
    ASSERT_EQ(printed.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines.at(i).text.left(40).toStdString());
        EXPECT_EQ(printed.at(i).simplified(), lines.at(i).text.simplified());
        ASSERT_NE(controls.at(i), nullptr);
        ASSERT_TRUE(controls.at(i)->Font.has_value());
        EXPECT_EQ(controls.at(i)->Font->Bold, lines.at(i).bold);
        EXPECT_EQ(controls.at(i)->Font->Color, lines.at(i).color);
    }
    // Lines of one weight and colour share one control: plain, bold, red, blue, bold green.
    EXPECT_EQ(built.Report.Bands.front().Controls.size(), 5u);
}

TEST(ProtocolReport, PrintsOnThePrinterWithTheItemAsTitle)
{
    QTemporaryDir dir;
    QTextDocument document;
    write(document);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("protokol.pdf")));

    PrintProtocolReport(document, QStringLiteral("Pekárna"), printer);

    EXPECT_EQ(printer.docName(), QStringLiteral("Pekárna"));
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

} // namespace
