#include "platform/report/ReportPrinting.h"

#include "platform/report/ReportErrors.h"
#include "platform/report/TPreparedReport.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MessageService.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
QPageLayout layoutOf(const TPreparedPage &page)
{
    const QSizeF size = page.SizeMm;
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}
} // namespace

namespace ReportPrinting {
bool HasPrinter()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

void Print(const TPreparedReport &report, QPrinter &printer, int from, int to)
{
    const int last = to <= 0 ? report.PageCount() : std::min(to, report.PageCount());
    const int first = std::max(1, from);
    if (first > last)
        return;
    printer.setFullPage(true);
    printer.setDocName(report.Title);
    printer.setPageLayout(layoutOf(report.Page(first - 1)));
    QPainter painter;
    if (!painter.begin(&printer))
        throw EReportError(QStringLiteral("Tisk sestavy \"%1\" nelze zahájit.").arg(report.Title));
    for (int i = first - 1; i < last; ++i) {
        if (i > first - 1) {
            printer.setPageLayout(layoutOf(report.Page(i)));
            printer.newPage();
        }
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        report.PaintPage(painter, i, QRectF(QPointF(0, 0), paper.size()));
    }
    painter.end();
}

bool PrintWithDialog(const TPreparedReport &report, int copies)
{
    if (!HasPrinter()) {
        Messages().Show({MessageKind::Info, QStringLiteral("Tisk"), NoPrinterMessage, MB_OK | MB_ICONINFORMATION});
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(1, report.PageCount());
    printer.setCopyCount(qMax(1, copies));
    if (!Dialogs().PrinterSetup(printer))
        return false;
    const bool range = printer.printRange() == QPrinter::PageRange;
    Print(report, printer, range ? printer.fromPage() : 1, range ? printer.toPage() : 0);
    return true;
}
} // namespace ReportPrinting
