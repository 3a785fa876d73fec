#include "platform/report/ReportPdf.h"

#include "platform/report/ReportErrors.h"
#include "platform/report/TPreparedReport.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace ReportPdf {
void Write(const TPreparedReport &report, const QString &path, int from, int to)
{
    const int last = to <= 0 ? report.PageCount() : std::min(to, report.PageCount());
    const int first = std::max(1, from);
    if (first > last)
        throw EReportError(QStringLiteral("Sestava \"%1\" nemá žádnou stranu k uložení do PDF.").arg(report.Title));
    QPdfWriter writer(path);
    writer.setTitle(report.Title);
    writer.setCreator(QStringLiteral("Tovrel"));
    // Pages play back at the resolution they were recorded with; text then keeps its size and place.
    writer.setResolution(int(std::lround(report.Dpi())));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(report.Page(first - 1).SizeMm, QPageSize::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        throw EReportError(QStringLiteral("Soubor PDF \"%1\" nelze vytvořit.").arg(path));
    for (int i = first - 1; i < last; ++i) {
        if (i > first - 1) {
            if (report.Page(i).SizeMm != report.Page(i - 1).SizeMm)
                writer.setPageSize(QPageSize(report.Page(i).SizeMm, QPageSize::Millimeter));
            writer.newPage();
        }
        report.Page(i).Recording.Play(painter, report.Dpi());
    }
    if (!painter.end() || !QFile::exists(path))
        throw EReportError(QStringLiteral("Soubor PDF \"%1\" nelze zapsat.").arg(path));
}
} // namespace ReportPdf
