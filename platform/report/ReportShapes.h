#pragma once

#include "platform/report/TReportModel.h"

#include <QRectF>

class QPainter;

// Drawing of the shape controls in device pixels; `k` is pixels per millimetre.
namespace ReportShapes {
QPen Pen(const TReportPen &pen, double k);
void DrawShape(QPainter &painter, const TReportControl &control, const QRectF &rect, double k);
// The rounded rectangle, optionally open and square at its bottom (srTopLine) or top (srBottomLine).
void DrawRoundRect(QPainter &painter, const TReportControl &control, const QRectF &rect, double k);
} // namespace ReportShapes
