/*
 * Paints the two header views of a data grid by hand. Each paintSection lets the style draw the
 * empty section first and then puts its own text or marks on top. The title asks the grid for the
 * column's field and, while field metadata is active, for its sort order and flags; TextWidth then
 * shares the width between caption and markers. The indicator asks the grid's model for the
 * current row and marks that row alone. Neither class keeps state besides its reference to the
 * grid, so a change in the data shows at the next repaint.
 */
#include "lib/controls/FDBGridHeaders.h"

#include "lib/controls/FDBGrid.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/datasets/FDBTable.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// In pixels. TextWidth and the marker tests in paintSection compare with the same limit; if they
// differed, a marker could be drawn over the caption or leave an empty gap.
constexpr int MinTextWidth = 26;

void drawTriangle(QPainter &painter, const QRect &box, bool up, const QColor &color)
{
    QPainterPath path;
    // The triangle is 7 wide and 3.5 high around the box's centre; QRectF keeps the half pixels
    // that an integer centre would lose.
    const QPointF c = QRectF(box).center();
    const qreal h = 3.5;
    if (up) {
        path.moveTo(c.x() - h, c.y() + h / 2);
        path.lineTo(c.x() + h, c.y() + h / 2);
        path.lineTo(c.x(), c.y() - h / 2);
    } else {
        path.moveTo(c.x() - h, c.y() - h / 2);
        path.lineTo(c.x() + h, c.y() - h / 2);
        path.lineTo(c.x(), c.y() + h / 2);
    }
    path.closeSubpath();
    painter.fillPath(path, color);
}

} // namespace

TFGridTitle::TFGridTitle(TFDBGrid &grid)
    : QHeaderView(Qt::Horizontal, &grid)
    , m_grid(grid)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

// Tries both markers, then the tab marker alone, then none, until the caption has 26 pixels. With
// both markers a width of 50 leaves 50 - 9 - 12 = 29; at 40 the first try gives 19, so the sort
// marker goes and 31 remain; at 30 even 21 is too little and the caption takes all 30. A cell
// narrower than 26 returns its whole width.
int TFGridTitle::TextWidth(int cellWidth, bool sortMarker, bool tabMarker)
{
    const int tab = tabMarker ? TabMarkerWidth : 0;
    int width = cellWidth - tab - (sortMarker ? SortMarkerWidth : 0);
    if (width < MinTextWidth)
        width = cellWidth - tab;
    if (width < MinTextWidth)
        width = cellWidth;
    return width;
}

void TFGridTitle::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    // CE_HeaderSection draws the background only, so the caption and markers below are not painted
    // twice.
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    TField *field = m_grid.DataModel()->ColumnField(logicalIndex);
    if (!field)
        return;
    int order = 0;
    bool tabStop = false;
    bool duplicate = false;
    // Without active metadata the order stays 0 and both flags false, so the caption gets the full
    // width.
    if (m_grid.FieldsInfoActive()) {
        int position = 0;
        order = m_grid.FieldsInfo()->GetOrder(field->FieldName(), position);
        m_grid.FieldsInfo()->GetFieldFlags(field->FieldName(), duplicate, tabStop);
    }
    const bool tabMarker = tabStop || duplicate;
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    const int width = TextWidth(inner.width(), order != 0, tabMarker);
    const int tabWidth = tabMarker ? TabMarkerWidth : 0;
    // These two tests repeat the steps of TextWidth: a marker is drawn exactly when its width was
    // taken off the caption.
    const bool showSort = order != 0 && inner.width() - tabWidth - SortMarkerWidth >= MinTextWidth;
    const bool showTab = tabMarker && inner.width() - tabWidth >= MinTextWidth;
    const QRect textRect(inner.left(), inner.top(), width, inner.height());
    const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    const int flags = int(alignment) | (m_grid.MultiLineHeader() ? Qt::TextWordWrap : 0) | Qt::TextExpandTabs;
    // The column's own title when it has one, else the field's label.
    const QString caption = m_grid.model()->headerData(logicalIndex, Qt::Horizontal).toString();
    painter->save();
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(textRect, flags, caption);
    if (m_grid.IsLookupColumn(logicalIndex) && !caption.isEmpty()) {
        // The first letter again, in the lookup colour, over the same origin.
        painter->setPen(m_grid.LkpColor());
        painter->drawText(textRect, int(alignment), caption.left(1));
    }
    const QColor markerColor = palette().color(QPalette::ButtonText);
    // Starts right after the caption's rectangle, in the space TextWidth kept free. Order 1 points
    // up, any other nonzero order down.
    if (showSort)
        drawTriangle(*painter, QRect(textRect.right() + 1, inner.top(), SortMarkerWidth, MarkerHeight), order == 1,
                     markerColor);
    if (showTab) {
        // A tab stop is a bar, a duplicated field a dot, both when both.
        const QRect box(rect.right() - TabMarkerWidth, rect.top() + 2, TabMarkerWidth - 2, MarkerHeight - 4);
        if (tabStop)
            painter->fillRect(QRect(box.left(), box.top(), 2, box.height()), markerColor);
        if (duplicate)
            painter->fillRect(QRect(box.right() - 2, box.center().y() - 1, 3, 3), markerColor);
    }
    painter->restore();
}

TFGridIndicator::TFGridIndicator(TFDBGrid &grid)
    : QHeaderView(Qt::Vertical, &grid)
    , m_grid(grid)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

QSize TFGridIndicator::sizeHint() const
{
    return {12, QHeaderView::sizeHint().height()};
}

void TFGridIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    // Other rows keep the plain section drawn above.
    if (logicalIndex != m_grid.DataModel()->CurrentRow())
        return;
    // A data set that is not a TFTable gives null here and gets the arrow.
    const auto *table = dynamic_cast<TFTable *>(m_grid.DataSet());
    const QColor color = palette().color(QPalette::ButtonText);
    if (table && table->AppendMode()) {
        painter->save();
        painter->setPen(color);
        painter->drawText(rect, Qt::AlignCenter, QStringLiteral("*"));
        painter->restore();
        return;
    }
    QPainterPath path;
    const QPointF c = QRectF(rect).center();
    // A right-pointing arrow, 4 pixels wide and 8 high, centred in the section.
    path.moveTo(c.x() - 2, c.y() - 4);
    path.lineTo(c.x() + 2, c.y());
    path.lineTo(c.x() - 2, c.y() + 4);
    path.closeSubpath();
    painter->fillPath(path, color);
}
