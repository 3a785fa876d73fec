#include "app/maintenance/ProtocolReport.h"

#include "platform/db/TMemTable.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/TReportEngine.h"
#include "platform/ui/MessageService.h"

#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const QString LinesName = QStringLiteral("dsProtokol");
constexpr double LineHeight = 4.5; // mm, for the 9-point font

struct LineStyle
{
    bool bold = false;
    QColor color = Qt::black;
    bool operator==(const LineStyle &) const = default;
};

// The weight and colour a protocol line is shown in: those of its first piece of text.
LineStyle styleOf(const QTextBlock &block)
{
    const QTextCharFormat format = block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
    LineStyle style;
    style.bold = format.fontWeight() >= QFont::Bold;
    if (format.foreground().style() != Qt::NoBrush)
        style.color = format.foreground().color();
    return style;
}

TReportControl lineControl(int styleIndex, const LineStyle &style, double width)
{
    TReportControl line;
    line.Kind = TControlKind::DataField;
    line.Name = QStringLiteral("Radek%1").arg(styleIndex);
    line.DataSet = LinesName;
    line.DataField = QStringLiteral("Radek");
    line.Width = width;
    line.Height = LineHeight;
    line.WordWrap = true;
    line.AutoStretch = true;
    line.PrintIf = QStringLiteral("Styl = %1").arg(styleIndex);
    TReportFont font;
    font.Size = 9;
    font.Bold = style.bold;
    font.Color = style.color;
    line.Font = font;
    return line;
}

} // namespace

TProtocolReport BuildProtocolReport(const QTextDocument &protocol, const QString &title)
{
    TProtocolReport result;
    result.Lines = std::make_unique<TMemTable>();
    TMemTable &lines = *result.Lines;
    lines.FieldDefs().AddCode(QStringLiteral("Cislo"), QStringLiteral("I"));
    lines.FieldDefs().AddCode(QStringLiteral("Radek"), QStringLiteral("M"));
    lines.FieldDefs().AddCode(QStringLiteral("Styl"), QStringLiteral("I"));
    lines.IndexDefs().Add(QString(), QStringLiteral("Cislo"), ixPrimary);
    lines.CreateAndOpen();

    QList<LineStyle> styles;
    int number = 0;
    for (QTextBlock block = protocol.begin(); block.isValid(); block = block.next()) {
        const LineStyle style = styleOf(block);
        int index = int(styles.indexOf(style));
        if (index < 0) {
            index = int(styles.size());
            styles << style;
        }
        lines.Append();
        lines.FieldByName(QStringLiteral("Cislo"))->SetAsInteger(++number);
        lines.FieldByName(QStringLiteral("Radek"))->SetAsString(block.text());
        lines.FieldByName(QStringLiteral("Styl"))->SetAsInteger(index);
        lines.Post();
    }
    lines.First();

    TReport &report = result.Report;
    report.Name = QStringLiteral("Protokol o údržbě dat");
    report.Title = title;
    report.DataSet = LinesName;
    report.Font.Size = 9;
    const double width = report.Page.Width - report.Page.Margins.left() - report.Page.Margins.right();
    TReportBand detail;
    detail.Kind = TBandKind::Detail;
    detail.Name = QStringLiteral("Radky");
    detail.Height = LineHeight;
    for (int i = 0; i < styles.size(); ++i)
        detail.Controls.push_back(lineControl(i, styles.at(i), width));
    report.Bands.push_back(std::move(detail));
    return result;
}

std::unique_ptr<TPreparedReport> PrepareProtocolReport(const QTextDocument &protocol, const QString &title)
{
    const TProtocolReport built = BuildProtocolReport(protocol, title);
    TReportEngine engine;
    engine.SetDataSet(LinesName, built.Lines.get());
    std::unique_ptr<TPreparedReport> prepared = engine.Prepare(built.Report);
    prepared->Title = title;
    return prepared;
}

void PrintProtocolReport(const QTextDocument &protocol, const QString &title, QPrinter &printer)
{
    ReportPrinting::Print(*PrepareProtocolReport(protocol, title), printer);
}

void PrintProtocolReport(const QTextDocument &protocol, const QString &title)
{
    if (!ReportPrinting::HasPrinter()) {
        Messages().Show(
            {MessageKind::Info, QStringLiteral("Tisk"), ReportPrinting::NoPrinterMessage, MB_OK | MB_ICONINFORMATION});
        return;
    }
    QPrinter printer(QPrinter::HighResolution); // the default printer
    PrintProtocolReport(protocol, title, printer);
}
