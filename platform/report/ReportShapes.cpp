#include "platform/report/ReportShapes.h"

#include <QPainter>

namespace ReportShapes {
QPen Pen(const TReportPen &pen, double k)
{
    QPen p(pen.Color);
    p.setWidthF(std::max(0.0, pen.Width) * k);
    p.setStyle(pen.Style);
    return p;
}

void DrawShape(QPainter &painter, const TReportControl &c, const QRectF &rect, double k)
{
    painter.setPen(Pen(c.Pen, k));
    painter.setBrush(c.Brush.isValid() ? QBrush(c.Brush) : QBrush(Qt::NoBrush));
    const TShapeKind shape = c.Kind == TControlKind::Line ? (rect.width() >= rect.height() ? TShapeKind::HorizontalLine
                                                                                           : TShapeKind::VerticalLine)
                                                          : c.Shape;
    switch (shape) {
    case TShapeKind::Rectangle:
        painter.drawRect(rect);
        break;
    case TShapeKind::Ellipse:
        painter.drawEllipse(rect);
        break;
    case TShapeKind::HorizontalLine:
        painter.drawLine(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
        break;
    case TShapeKind::VerticalLine:
        painter.drawLine(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
        break;
    case TShapeKind::RoundedRectangle:
        painter.drawRoundedRect(rect, 2 * k, 2 * k);
        break;
    }
}

void DrawRoundRect(QPainter &painter, const TReportControl &c, const QRectF &rect, double k)
{
    // The corner is sized in screen pixels of the designer; on paper it keeps its size on screen.
    const double corner = std::max(0, c.Curve) * 25.4 / 96.0 * k;
    const QPen pen = Pen(c.Pen, k);
    const QBrush brush = c.Brush.isValid() ? QBrush(c.Brush) : QBrush(Qt::NoBrush);
    if (c.Style == TStyleRect::srBothLine || corner <= 0) {
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawRoundedRect(rect, corner / 2, corner / 2);
        return;
    }
    // The open side: a strip as high as the corner is drawn square, without the outline across it.
    const double strip = std::min(rect.height(), corner / 2);
    const bool openBottom = c.Style == TStyleRect::srTopLine;
    const double margin = pen.widthF() + 1;
    const QRectF rounded = openBottom ? QRectF(rect.left() - margin, rect.top() - margin, rect.width() + 2 * margin,
                                               rect.height() - strip + margin)
                                      : QRectF(rect.left() - margin, rect.top() + strip, rect.width() + 2 * margin,
                                               rect.height() - strip + margin);
    const QRectF square = openBottom ? QRectF(rect.left(), rect.bottom() - strip, rect.width(), strip)
                                     : QRectF(rect.left(), rect.top(), rect.width(), strip);
    painter.save();
    painter.setClipRect(rounded);
    painter.setPen(pen);
    painter.setBrush(brush);
    painter.drawRoundedRect(rect, corner / 2, corner / 2);
    painter.restore();
    if (c.Brush.isValid())
        painter.fillRect(square, brush);
    painter.setPen(pen);
    painter.drawLine(QPointF(rect.left(), square.top()), QPointF(rect.left(), square.bottom()));
    painter.drawLine(QPointF(rect.right(), square.top()), QPointF(rect.right(), square.bottom()));
}
} // namespace ReportShapes
