/*
 * Draws the report's bands one under another, each below a caption strip, and turns mouse and
 * keyboard input into changes of the TReportDesign. The band positions are computed anew by
 * layout() for each use, so painting, hit tests and the size hint share one geometry. A press
 * chooses what is dragged, moves change only a pixel offset for the preview, and the release
 * converts that offset to millimetres and edits the design. Refresh() then brings selection and
 * size up to date, and Changed follows only if the design reports a change.
 */
#include "reports/designer/ReportCanvas.h"

#include "platform/report/EanBarcode.h"
#include "platform/report/ReportShapes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
constexpr int captionHeight = 16;
constexpr int handle = 6;     // the resize corner, pixels
constexpr int bandEdge = 4;   // how near a band's lower edge a press takes its height
constexpr double nudge = 0.1; // mm, the arrow keys' step when the grid is off

// Stands in for a value that is not known while designing; a value outside the enumeration gives
// an empty text.
QString systemDataText(TSystemData what)
{
    switch (what) {
    case TSystemData::PageNumber:
        return QStringLiteral("Číslo stránky");
    case TSystemData::PageCount:
        return QStringLiteral("Počet stránek");
    case TSystemData::Date:
        return QStringLiteral("Datum");
    case TSystemData::Time:
        return QStringLiteral("Čas");
    case TSystemData::DateTime:
        return QStringLiteral("Datum a čas");
    case TSystemData::ReportTitle:
        return QStringLiteral("Název sestavy");
    case TSystemData::DetailNumber:
        return QStringLiteral("Číslo řádku");
    }
    return {};
}
} // namespace

QString BandCaption(TBandKind kind)
{
    switch (kind) {
    case TBandKind::Title:
        return QStringLiteral("Titulek");
    case TBandKind::PageHeader:
        return QStringLiteral("Záhlaví stránky");
    case TBandKind::ColumnHeader:
        return QStringLiteral("Záhlaví sloupců");
    case TBandKind::GroupHeader:
        return QStringLiteral("Záhlaví skupiny");
    case TBandKind::GroupFooter:
        return QStringLiteral("Patička skupiny");
    case TBandKind::Detail:
        return QStringLiteral("Detail");
    case TBandKind::SubDetail:
        return QStringLiteral("Vnořený detail");
    case TBandKind::Summary:
        return QStringLiteral("Souhrn");
    case TBandKind::PageFooter:
        return QStringLiteral("Patička stránky");
    case TBandKind::Child:
        return QStringLiteral("Navazující pás");
    }
    return {};
}

TReportCanvas::TReportCanvas(TReportDesign &design, QWidget *parent)
    : QWidget(parent)
    , m_design(design)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and the cursor could not show
    // beforehand what a press would do.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xd8, 0xd8, 0xd8));
    setPalette(p);
    Refresh();
}

void TReportCanvas::SetFrames(bool show, const QColor &color, Qt::PenStyle style)
{
    m_showFrames = show;
    m_frameColor = color;
    m_frameStyle = style;
    update();
}

// Width of one column, not of the whole sheet: 210 mm with side margins of 10 and two columns
// gives (210 - 10 - 10) / 2 = 95 mm. At least 10 mm is kept, so wide margins or many columns still
// leave a band to draw and hit.
int TReportCanvas::pageWidthPx() const
{
    const TReportPage &page = m_design.Report().Page;
    const double width = (page.sizeMm().width() - page.Margins.left() - page.Margins.right()) / page.Columns;
    return int(std::lround(std::max(10.0, width) * m_k));
}

// Stacks the bands from y = 8, each taking a caption of 16 pixels, its own height and one free
// row. A first band 100 pixels high has its caption at 8 and its area at 24 to 123; the next
// caption starts at 8 + 16 + 100 + 1 = 125.
std::vector<TReportCanvas::Layout> TReportCanvas::layout() const
{
    std::vector<Layout> bands;
    int y = 8;
    const int width = pageWidthPx();
    for (const TBandRef ref : m_design.Bands()) {
        const TReportBand *band = m_design.Band(ref);
        const int height = int(std::lround(band->Height * m_k));
        bands.push_back({ref, y, QRect(8, y + captionHeight, width, height)});
        y += captionHeight + height + 1;
    }
    return bands;
}

QSize TReportCanvas::sizeHint() const
{
    const auto bands = layout();
    const int bottom = bands.empty() ? 40 : bands.back().Area.bottom() + 24;
    return {pageWidthPx() + 24, bottom};
}

// Has to follow a change of the design: it drops a selection that no longer resolves, then fits
// the widget to the new layout. It does not emit SelectionChanged, so the caller must.
void TReportCanvas::Refresh()
{
    if (!m_design.Control(m_selected))
        m_selected = {};
    if (!m_design.Band(m_selectedBand))
        m_selectedBand = {};
    setMinimumSize(sizeHint());
    resize(sizeHint());
    update();
}

QRect TReportCanvas::BandRect(TBandRef band) const
{
    for (const Layout &l : layout())
        if (l.Band == band)
            return l.Area;
    return {};
}

QRect TReportCanvas::ControlRect(TControlRef ref) const
{
    const TReportControl *c = m_design.Control(ref);
    const QRect area = BandRect(ref.Band);
    if (!c || area.isNull())
        return {};
    // Two pixels at least, so that a line without height or width still has a rectangle to draw in
    // and to click.
    return QRect(area.left() + int(std::lround(c->Left * m_k)), area.top() + int(std::lround(c->Top * m_k)),
                 std::max(2, int(std::lround(c->Width * m_k))), std::max(2, int(std::lround(c->Height * m_k))));
}

void TReportCanvas::Select(TControlRef control)
{
    // A reference that does not resolve clears the selected control but keeps the selected band.
    m_selected = m_design.Control(control) ? control : TControlRef{};
    m_selectedBand = m_selected.IsValid() ? m_selected.Band : m_selectedBand;
    update();
    Q_EMIT SelectionChanged();
}

void TReportCanvas::SelectBand(TBandRef band)
{
    m_selected = {};
    m_selectedBand = m_design.Band(band) ? band : TBandRef{};
    update();
    Q_EMIT SelectionChanged();
}

// With snapping off, rounds to a tenth of a millimetre: 12.34 becomes round(123.4) / 10 = 12.3.
double TReportCanvas::snap(double mm) const
{
    return m_snap ? SnapToGrid(mm, m_grid) : std::round(mm * 10) / 10;
}

// Text that fits or may wrap passes unchanged. Otherwise it is cut with an ellipsis and aligned
// left, even in a centred or right-aligned control, so that the start of the name stays readable;
// the vertical flags are kept.
std::pair<QString, int> DesignerPlaceholderText(const QFontMetrics &metrics, const QString &text, int width,
                                                int flags)
{
    if ((flags & Qt::TextWordWrap) || metrics.horizontalAdvance(text) <= width)
        return {text, flags};
    const int leading = (flags & ~int(Qt::AlignHorizontal_Mask)) | Qt::AlignLeft;
    return {metrics.elidedText(text, Qt::ElideRight, width), leading};
}

void TReportCanvas::paintControl(QPainter &painter, const TReportControl &c, const QRect &rect) const
{
    painter.save();
    if (!c.Transparent)
        painter.fillRect(rect, c.BackColor);
    QFont font = (c.Font ? *c.Font : m_design.Report().Font).toQFont();
    // The font follows the zoom: at 96 / 25.4 pixels per millimetre the factor is 1, and twice
    // that scale doubles the point size.
    font.setPointSizeF(font.pointSizeF() * m_k / (96 / 25.4));
    painter.setFont(font);
    painter.setPen(c.Font ? c.Font->Color : m_design.Report().Font.Color);
    const int flags = int(c.Alignment) | Qt::AlignTop | (c.WordWrap ? Qt::TextWordWrap : 0);
    switch (c.Kind) {
    case TControlKind::Label:
    case TControlKind::Memo:
        painter.drawText(rect, flags, c.Text);
        break;
    case TControlKind::DataField:
    case TControlKind::Expression:
    case TControlKind::SystemData: {
        const QString placeholder = c.Kind == TControlKind::Expression ? c.Expression
                                    : c.Kind == TControlKind::SystemData
                                        ? systemDataText(c.System)
                                        : (c.DataSet.isEmpty() ? c.DataField : c.DataSet + u'.' + c.DataField);
        const auto [shown, shownFlags] = DesignerPlaceholderText(painter.fontMetrics(), placeholder, rect.width(), flags);
        painter.drawText(rect, shownFlags, shown);
        break;
    }
    case TControlKind::Image:
        painter.setPen(Qt::darkGray);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("Obrázek"));
        break;
    case TControlKind::Line:
    case TControlKind::Shape:
        ReportShapes::DrawShape(painter, c, QRectF(rect), m_k);
        break;
    case TControlKind::RoundRect:
        ReportShapes::DrawRoundRect(painter, c, QRectF(rect), m_k);
        break;
    case TControlKind::Barcode:
    case TControlKind::DBBarcode: {
        // A data-aware code is drawn from its field name, not from data. The picture is made at 96
        // dots per inch whatever the zoom, then fitted into the rectangle: a width of 50.8 mm asks
        // for 192 pixels.
        const QString code = c.Kind == TControlKind::Barcode ? c.Text : c.DataField;
        const QImage picture = EanBarcode::Picture(code, int(std::lround(c.Width / 25.4 * 96)),
                                                   int(std::lround(c.Height / 25.4 * 96)), c.ShowText);
        painter.drawImage(rect, picture);
        break;
    }
    }
    if (c.Frame) {
        painter.setPen(ReportShapes::Pen(c.Pen, m_k));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
    painter.restore();
}

void TReportCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const Layout &l : layout()) {
        const TReportBand *band = m_design.Band(l.Band);
        const QRect caption(l.Area.left(), l.CaptionTop, l.Area.width(), captionHeight);
        // Selecting a control also sets its band, so the caption is highlighted only when no
        // control is selected.
        const bool bandSelected = l.Band == m_selectedBand && !m_selected.IsValid();
        painter.fillRect(caption, bandSelected ? QColor(0x9c, 0xc2, 0xe8) : QColor(0xb8, 0xc4, 0xd0));
        painter.setPen(Qt::black);
        QString text = BandCaption(band->Kind);
        if (!band->Enabled)
            text += QStringLiteral(" (netiskne se)");
        painter.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        painter.fillRect(l.Area, Qt::white);
        // The step must be positive for the loops to end, and dots closer than 4 pixels are left
        // out. At 96 / 25.4 pixels per millimetre a 1 mm grid (3.8 pixels) stays hidden and a 2 mm
        // grid (7.6) shows.
        if (m_grid > 0 && m_grid * m_k >= 4) {
            painter.setPen(QColor(0xd0, 0xd0, 0xd0));
            for (double x = m_grid; x * m_k < l.Area.width(); x += m_grid)
                for (double y = m_grid; y * m_k < l.Area.height(); y += m_grid)
                    painter.drawPoint(l.Area.left() + int(x * m_k), l.Area.top() + int(y * m_k));
        }
        const auto &controls = band->Controls;
        for (int i = 0; i < int(controls.size()); ++i) {
            const TControlRef ref{l.Band, i};
            QRect rect = ControlRect(ref);
            const bool selected = ref == m_selected;
            // The preview shifts only the drawn rectangle; the design keeps the old place until
            // the button is released.
            if (selected && m_drag == Drag::Move)
                rect.translate(m_dragDelta);
            if (selected && m_drag == Drag::Resize)
                rect.adjust(0, 0, m_dragDelta.x(), m_dragDelta.y());
            // Content is cut to the band, with one more pixel because drawRect reaches one past
            // its rectangle. Clipping ends before the selection marks, which may lie over the
            // edge.
            painter.setClipRect(l.Area.adjusted(0, 0, 1, 1));
            paintControl(painter, controls[std::size_t(i)], rect);
            if (m_showFrames) {
                painter.setPen(QPen(m_frameColor, 1, m_frameStyle));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect.adjusted(0, 0, -1, -1));
            }
            painter.setClipping(false);
            if (selected) {
                painter.setPen(QPen(Qt::blue, 1, Qt::DashLine));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect.adjusted(-1, -1, 0, 0));
                const TReportControl &c = controls[std::size_t(i)];
                if (!c.BlockResize)
                    painter.fillRect(QRect(rect.bottomRight() - QPoint(handle - 1, handle - 1), QSize(handle, handle)),
                                     Qt::blue);
            }
        }
        // Shows where the lower edge would go, before snapping.
        if (m_drag == Drag::BandHeight && l.Band == m_selectedBand) {
            painter.setPen(QPen(Qt::blue, 1, Qt::DashLine));
            const int y = l.Area.bottom() + m_dragDelta.y();
            painter.drawLine(l.Area.left(), y, l.Area.right(), y);
        }
    }
}

// Painting cuts a control to its band, so a part hanging out of the band is not hit either. One
// extra pixel around each control makes thin lines easier to catch.
TControlRef TReportCanvas::controlAt(const QPoint &pos) const
{
    for (const Layout &l : layout()) {
        if (!l.Area.adjusted(0, 0, 1, 1).contains(pos))
            continue;
        const auto &controls = m_design.Band(l.Band)->Controls;
        for (int i = int(controls.size()) - 1; i >= 0; --i) // the one painted last lies on top
            if (ControlRect({l.Band, i}).adjusted(-1, -1, 1, 1).contains(pos))
                return {l.Band, i};
    }
    return {};
}

// A band reaches from its caption to 4 pixels below its area. With an area ending at 123 and the
// next caption at 125, rows 125 to 127 fit both; the first match wins, so a press there still
// takes the upper band's height.
std::optional<TReportCanvas::Layout> TReportCanvas::bandAt(const QPoint &pos) const
{
    for (const Layout &l : layout())
        if (pos.y() >= l.CaptionTop && pos.y() <= l.Area.bottom() + bandEdge && pos.x() >= l.Area.left() &&
            pos.x() <= l.Area.right())
            return l;
    return std::nullopt;
}

void TReportCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    m_pressAt = pos;
    m_dragDelta = {};
    m_drag = Drag::None;
    const std::optional<Layout> band = bandAt(pos);
    // An active tool takes the press before any selection and sends the position in millimetres
    // from the area's corner. A press on the caption places nothing and selects the band.
    if (m_toolActive && band && band->Area.contains(pos)) {
        Q_EMIT PlaceRequested(band->Band, snap((pos.x() - band->Area.left()) / m_k),
                              snap((pos.y() - band->Area.top()) / m_k));
        return;
    }
    const TControlRef hit = controlAt(pos);
    if (hit.IsValid()) {
        Select(hit);
        const TReportControl *c = m_design.Control(hit);
        const QRect rect = ControlRect(hit);
        // Reaches from 6 pixels inside the corner to one pixel outside it. A press here on a
        // control that blocks resizing moves it instead, unless moving is blocked too.
        const QRect corner(rect.bottomRight() - QPoint(handle, handle), QSize(handle + 2, handle + 2));
        if (corner.contains(pos) && !c->BlockResize)
            m_drag = Drag::Resize;
        else if (!c->BlockMove)
            m_drag = Drag::Move;
        return;
    }
    if (band) {
        // The band must be selected first, because a height drag finds its band through
        // m_selectedBand.
        SelectBand(band->Band);
        if (std::abs(pos.y() - band->Area.bottom()) <= bandEdge)
            m_drag = Drag::BandHeight;
    }
}

void TReportCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag == Drag::None) {
        const TControlRef hit = controlAt(pos);
        Qt::CursorShape shape = m_toolActive ? Qt::CrossCursor : Qt::ArrowCursor;
        if (hit.IsValid() && hit == m_selected && !m_design.Control(hit)->BlockResize &&
            QRect(ControlRect(hit).bottomRight() - QPoint(handle, handle), QSize(handle + 2, handle + 2)).contains(pos))
            shape = Qt::SizeFDiagCursor;
        else if (!hit.IsValid())
            if (const auto band = bandAt(pos); band && std::abs(pos.y() - band->Area.bottom()) <= bandEdge)
                shape = Qt::SizeVerCursor;
        setCursor(shape);
        return;
    }
    m_dragDelta = pos - m_pressAt;
    update();
}

void TReportCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    const Drag drag = m_drag;
    m_drag = Drag::None;
    const QPointF deltaMm = QPointF(event->position().toPoint() - m_pressAt) / m_k;
    m_dragDelta = {};
    // Without this limit a plain click would snap a control that lies off the grid.
    if (deltaMm.manhattanLength() * m_k < 2) { // a click, not a drag
        update();
        return;
    }
    bool changed = false;
    if (drag == Drag::BandHeight) {
        const TReportBand *band = m_design.Band(m_selectedBand);
        changed = band && m_design.SetBandHeight(m_selectedBand, snap(band->Height + deltaMm.y()));
    } else if (const TReportControl *c = m_design.Control(m_selected)) {
        // The resulting position or size is snapped, not the distance. With snapping off, Left
        // 10.3 and a drag of 2.14 mm give 12.44, passed on as 12.4.
        if (drag == Drag::Move)
            changed = m_design.MoveControl(m_selected, snap(c->Left + deltaMm.x()), snap(c->Top + deltaMm.y()));
        else
            changed = m_design.ResizeControl(m_selected, snap(c->Width + deltaMm.x()), snap(c->Height + deltaMm.y()));
    }
    Refresh();
    if (changed)
        Q_EMIT Changed();
}

// Qt sends this in place of the second press, and the base handler, which would treat it as a
// press, is not called, so no new drag begins.
void TReportCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    const TControlRef hit = controlAt(event->position().toPoint());
    if (hit.IsValid())
        Q_EMIT EditRequested(hit);
}

void TReportCanvas::keyPressEvent(QKeyEvent *event)
{
    const TReportControl *c = m_design.Control(m_selected);
    if (!c) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The step without a grid equals the rounding of snap(), so one press moves 12.3 to 12.4; a
    // smaller step could be rounded away.
    const double step = m_snap && m_grid > 0 ? m_grid : nudge;
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    case Qt::Key_Delete:
        if (m_design.DeleteControl(m_selected)) {
            // Refresh() can drop the selection silently, so the change of selection is announced
            // here.
            Refresh();
            Q_EMIT SelectionChanged();
            Q_EMIT Changed();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT EditRequested(m_selected);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // With Shift the upper left corner stays in place: right widens the control and down makes it
    // taller.
    const bool changed = event->modifiers() & Qt::ShiftModifier
                             ? m_design.ResizeControl(m_selected, snap(c->Width + dx), snap(c->Height + dy))
                             : m_design.MoveControl(m_selected, snap(c->Left + dx), snap(c->Top + dy));
    Refresh();
    if (changed)
        Q_EMIT Changed();
}
