#include "platform/report/TPreparedReport.h"

#include <QPainter>

double RecordingDpi()
{
    // Fixed, so that a layout measures the same whatever the screen.
    return 96;
}

TPreparedReport::TPreparedReport()
    : m_dpi(RecordingDpi())
{}

TPreparedPage &TPreparedReport::AddPage(std::unique_ptr<TPreparedPage> page)
{
    m_pages.push_back(std::move(page));
    return *m_pages.back();
}

void TPreparedReport::PaintPage(QPainter &painter, int index, const QRectF &target) const
{
    const TPreparedPage &page = Page(index);
    const double k = m_dpi / 25.4;
    const QSizeF px(page.SizeMm.width() * k, page.SizeMm.height() * k);
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / px.width(), target.height() / px.height());
    page.Recording.Play(painter, m_dpi);
    painter.restore();
}
