/*
 * Draws one page of a prepared report on a scrollable desk and keeps page, zoom and scroll ranges
 * in step. The current page counts from 1, with 0 for no page yet, while the report's pages count
 * from 0, hence m_page - 1 in calls to it. A change of page or zoom sets the state, recomputes the
 * scroll bars, schedules a repaint and emits a signal. While an engine is attached, its page
 * signals open the first page and its progress is passed on.
 */
#include "platform/report/TReportPreview.h"

#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace {
constexpr int gap = 12; // pixels of desk around the page
}

TReportPreview::TReportPreview(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void TReportPreview::SetReport(const TPreparedReport *report)
{
    m_report = report;
    m_page = PageCount() > 0 ? 1 : 0;
    updateScrollBars();
    viewport()->update();
    Q_EMIT PageChanged(m_page);
}

void TReportPreview::SetEngine(TReportEngine *engine)
{
    disconnect(m_pageConnection);
    disconnect(m_progressConnection);
    m_engine = engine;
    m_preparing = engine != nullptr;
    if (!engine)
        return;
    m_pageConnection = connect(engine, &TReportEngine::PageAvailable, this, &TReportPreview::pagesArrived);
    m_progressConnection = connect(engine, &TReportEngine::ProgressChanged, this, &TReportPreview::Progress);
}

void TReportPreview::pagesArrived(int count)
{
    // A report set while still empty leaves m_page at 0, so the first arriving page opens it.
    // Later ones don't move the reader.
    if (m_page == 0 && count > 0) {
        m_page = 1;
        updateScrollBars();
        Q_EMIT PageChanged(m_page);
    }
    // Repaints only when the newest page is the one on show: with page 1 shown, count 1 repaints
    // and count 5 doesn't.
    if (count == m_page)
        viewport()->update();
    Q_EMIT PageAvailable(count);
}

void TReportPreview::Cancel()
{
    if (m_engine)
        m_engine->Cancel();
}

int TReportPreview::PageCount() const
{
    return m_report ? m_report->PageCount() : 0;
}

void TReportPreview::SetPageNumber(int page)
{
    // Having no pages is a case of its own, since std::clamp needs a lower bound not above the
    // upper. An unchanged page returns early, without a signal or a jump to the top.
    const int clamped = PageCount() == 0 ? 0 : std::clamp(page, 1, PageCount());
    if (clamped == m_page)
        return;
    m_page = clamped;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    Q_EMIT PageChanged(m_page);
}

// Millimetres become pixels through 25.4 mm per inch: at 96 dpi and zoom 1, 210 mm are about 794
// pixels. Without a page, A4 is assumed so that a zoom can still be computed.
QSizeF TReportPreview::pagePixels(double zoom) const
{
    if (!m_report || m_page < 1)
        return QSizeF(210, 297) * logicalDpiX() / 25.4 * zoom;
    const QSizeF mm = m_report->Page(m_page - 1).SizeMm;
    return QSizeF(mm.width() * logicalDpiX() / 25.4 * zoom, mm.height() * logicalDpiY() / 25.4 * zoom);
}

double TReportPreview::effectiveZoom() const
{
    const QSizeF real = pagePixels(1);
    const QSizeF room(std::max(1, viewport()->width() - 2 * gap), std::max(1, viewport()->height() - 2 * gap));
    switch (m_mode) {
    case TZoomMode::WholePage:
        return std::min(room.width() / real.width(), room.height() / real.height());
    case TZoomMode::PageWidth: {
        // The vertical scroll bar takes room when the page is higher than the window.
        const double scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // The lower limit keeps the zoom positive in a window narrower than the scroll bar and
        // desk.
        return std::max(0.01, (room.width() - scrollBar) / real.width());
    }
    case TZoomMode::Percent:
        break;
    }
    return m_zoom / 100.0;
}

int TReportPreview::Zoom() const
{
    return int(std::lround(effectiveZoom() * 100));
}

void TReportPreview::SetZoom(int percent)
{
    m_mode = TZoomMode::Percent;
    m_zoom = std::clamp(percent, 10, 500);
    updateScrollBars();
    viewport()->update();
    Q_EMIT ZoomChanged(Zoom());
}

void TReportPreview::ZoomToFit()
{
    m_mode = TZoomMode::WholePage;
    updateScrollBars();
    viewport()->update();
    Q_EMIT ZoomChanged(Zoom());
}

void TReportPreview::ZoomToWidth()
{
    m_mode = TZoomMode::PageWidth;
    updateScrollBars();
    viewport()->update();
    Q_EMIT ZoomChanged(Zoom());
}

void TReportPreview::updateScrollBars()
{
    // The desk is added on both sides: a page 794 pixels wide needs 818, so a viewport of 600
    // scrolls by up to 218.
    const QSizeF page = pagePixels(effectiveZoom());
    const int width = int(page.width()) + 2 * gap;
    const int height = int(page.height()) + 2 * gap;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void TReportPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // A fitting zoom depends on the window's size, a fixed percentage doesn't.
    if (m_mode != TZoomMode::Percent)
        Q_EMIT ZoomChanged(Zoom());
}

void TReportPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    if (!m_report || m_page < 1 || m_page > m_report->PageCount())
        return;
    const QSizeF page = pagePixels(effectiveZoom());
    // A page narrower than the viewport is centred across; vertically it stays at the top.
    double x = gap - horizontalScrollBar()->value();
    if (page.width() + 2 * gap < viewport()->width())
        x = (viewport()->width() - page.width()) / 2;
    const double y = gap - verticalScrollBar()->value();
    const QRectF sheet(x, y, page.width(), page.height());
    // The shadow goes first, so the sheet covers all but a 3-pixel edge. The clip is set after
    // both, as it would cut the shadow off.
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 80));
    painter.fillRect(sheet, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(sheet);
    m_report->PaintPage(painter, m_page - 1, sheet);
}
