/*
 * Draws captions for data fields and keeps their size in step with text, font and marker.
 * AdjustBounds is the common path: it measures the text, adds ExtraWidth, which TFLabel overrides
 * to reserve the marker column, and sets the geometry. TFLabel finds its field through its buddy,
 * asks the fields info for that field's flags and picks a marker from them; signals of the fields
 * info repeat this step. Painting uses the same text flags as measuring, then draws the first
 * letter again in the lookup colour when lookup mode is on.
 */
#include "lib/controls/FLabel.h"

#include "lib/controls/FFieldsInfo.h"
#include "platform/ui/TDBCheckBox.h"
#include "platform/ui/TDBEdit.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

// The arrow ends at row 7 and the bars lie on rows 9 and 11, so both fit into the 12 rows without
// touching when tab and dupl are set together.
QPixmap drawMarker(bool tab, bool dupl, bool none)
{
    QPixmap image(TFLabel::MarkerWidth, 12);
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (tab) { // an arrow to the right
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        const QPoint arrow[] = {{2, 1}, {7, 4}, {2, 7}};
        p.drawPolygon(arrow, 3);
    }
    if (dupl) { // two short bars
        p.setPen(Qt::darkBlue);
        p.drawLine(1, 9, 7, 9);
        p.drawLine(1, 11, 7, 11);
    }
    if (none) {
        p.setPen(Qt::darkGray);
        p.drawRect(1, 1, 6, 9);
    }
    return image;
}

} // namespace

const QPixmap &LabelMarkerImage(int index)
{
    // The order has to follow the Marker values 0 to 3. The images are drawn once, at the first
    // call, which needs a running GUI application because they are pixmaps. NoMarker (-1) is no
    // valid index: at() throws for it, so callers test the marker first.
    static const std::array<QPixmap, 4> images = {drawMarker(true, false, false), drawMarker(false, true, false),
                                                  drawMarker(true, true, false), drawMarker(false, false, true)};
    return images.at(std::size_t(index));
}

TFCustomLabel::TFCustomLabel(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    resize(65, 17);
}

void TFCustomLabel::SetAutoSize(bool on)
{
    m_autoSize = on;
    AdjustBounds();
}

void TFCustomLabel::SetShowAccelChar(bool on)
{
    m_showAccelChar = on;
    update();
}

void TFCustomLabel::SetTransparent(bool on)
{
    m_transparent = on;
    setAutoFillBackground(!on);
    update();
}

void TFCustomLabel::SetCaption(const QString &caption)
{
    setText(caption);
    AdjustBounds();
}

void TFCustomLabel::SetLabelAlignment(Qt::Alignment alignment)
{
    setAlignment(alignment);
    update();
}

QSize TFCustomLabel::sizeHint() const
{
    return QLabel::sizeHint() + QSize(ExtraWidth(), 0);
}

QSize TFCustomLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint() + QSize(ExtraWidth(), 0);
}

// Shared by measuring and painting, so the text is drawn with the same wrapping, tabs and
// mnemonics it was measured with.
int TFCustomLabel::TextFlags() const
{
    int flags = int(alignment()) | Qt::TextExpandTabs;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    flags |= m_showAccelChar ? Qt::TextShowMnemonic : 0;
    return flags;
}

QSize TFCustomLabel::MeasureText() const
{
    QString measured = text();
    // An empty caption, or a lone "&" that would show nothing, is measured as if it held a blank,
    // so the label keeps the height of a line.
    if (measured.isEmpty() || (m_showAccelChar && measured == u"&"))
        measured += u' ';
    // Wrapped text is measured within the present width; other text gets a width of 10000, so it
    // is measured as if it had no limit.
    const QRect bounds =
        fontMetrics().boundingRect(QRect(0, 0, wordWrap() ? width() : 10000, 10000),
                                   TextFlags() & ~int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask), measured);
    return bounds.size();
}

void TFCustomLabel::AdjustBounds()
{
    if (!m_autoSize)
        return;
    const QSize measured = MeasureText();
    const int w = measured.width() + ExtraWidth();
    // Taken before the geometry changes. A right-aligned label at x 100 and 65 wide has its edge
    // at 165; with 40 of text and 9 for the marker it becomes 49 wide and moves to x 116.
    const int right = x() + width();
    setGeometry(IsRightAligned() ? right - w : x(), y(), w, measured.height());
}

void TFCustomLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}

TFLabel::TFLabel(QWidget *parent)
    : TFCustomLabel(parent)
{}

void TFLabel::SetDuplTabBmp(bool on)
{
    m_duplTabBmp = on;
    AdjustBounds();
    update();
}

void TFLabel::SetFieldsInfo(TFFieldsInfo *info)
{
    // Setting the same object again would otherwise connect its signals twice.
    if (info == m_fieldsInfo)
        return;
    if (m_fieldsInfo)
        disconnect(m_fieldsInfo, nullptr, this, nullptr);
    m_fieldsInfo = info;
    if (info) {
        connect(info, &TFFieldsInfo::layoutChanged, this, &TFLabel::RefreshMarker);
        connect(info, &TFFieldsInfo::fieldFlagsChanged, this, [this](const QString &name) {
            // Field names are compared without regard to case, and a change of another field's
            // flags leaves this label alone.
            if (TField *field = GetField(); field && field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
                RefreshMarker();
        });
    }
    // Needed for a null info as well: the marker then falls back to NoMarker and the size follows.
    RefreshMarker();
}

TField *TFLabel::GetField() const
{
    if (auto *edit = dynamic_cast<TDBEdit *>(buddy()))
        return edit->Field();
    if (auto *box = dynamic_cast<TDBCheckBox *>(buddy()))
        return box->Field();
    return nullptr;
}

void TFLabel::RefreshMarker()
{
    bool dupl = false;
    bool tab = false;
    // Only an edit can get a marker. The label of a check box has a field too, but here it counts
    // as none, so both flags stay false.
    TField *field = dynamic_cast<TDBEdit *>(buddy()) ? GetField() : nullptr;
    if (field && m_fieldsInfo)
        m_fieldsInfo->GetFieldFlags(field->FieldName(), dupl, tab);
    m_marker = dupl && tab ? TabDuplMarker : dupl ? DuplMarker : tab ? TabMarker : NoMarker;
    AdjustBounds();
    update();
}

bool TFLabel::IsLookupMode() const
{
    if (LkpMode)
        return true;
    // A label that follows field metadata goes by its own flag alone.
    if (m_fieldsInfo || !LkpModeByFieldTag)
        return false;
    const TField *field = GetField();
    // Here the field's tag serves as the lookup switch: zero means off, any other value on.
    return field && field->Tag() != 0;
}

int TFLabel::ExtraWidth() const
{
    // A right-aligned label reserves the column even without a marker, so its text does not shift
    // when one appears. Other labels add the width only while a marker is shown.
    return m_duplTabBmp && (IsRightAligned() || m_marker >= 0) ? MarkerWidth : 0;
}

void TFLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_duplTabBmp && m_marker >= 0)
        painter.drawPixmap(width() - MarkerWidth, 0, LabelMarkerImage(m_marker));
    QRect area = contentsRect();
    if (IsRightAligned())
        area.setRight(area.right() - MarkerWidth);
    const int flags = TextFlags();
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, flags, text());
    } else {
        // A disabled caption is drawn twice, first in the light colour one pixel down and right
        // and then in the middle tone on top, which makes it look engraved.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(area.translated(1, 1), flags, text());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawText(area, flags, text());
    }
    if (!IsLookupMode() || !isEnabled())
        return;
    // The caption up to its first non-blank character (and the letter after a "&") in the lookup colour.
    const QString caption = text();
    qsizetype first = 0;
    while (first < caption.size() && caption[first].isSpace())
        ++first;
    if (first >= caption.size())
        return;
    // For "  &Name" the first non-blank is at 2 and the length is 4, so blanks, "&" and N are
    // drawn. The blanks stay in, to keep the letter at its place.
    const qsizetype length = first + (caption[first] == u'&' && ShowAccelChar() ? 2 : 1);
    const int textWidth = MeasureText().width();
    // The short piece is drawn left-aligned from where the whole text begins; right-aligned, it
    // would land at the far edge. QRect::right is the last pixel inside, hence the 1: a right of
    // 90 and a width of 40 give 51.
    const int start = IsRightAligned() ? area.right() + 1 - textWidth : area.left();
    painter.setPen(LkpColor);
    painter.drawText(QRect(start, area.top(), area.width(), area.height()),
                     (flags & ~int(Qt::AlignHorizontal_Mask)) | Qt::AlignLeft, caption.left(length));
}
