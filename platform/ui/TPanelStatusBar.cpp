/*
 * Draws panels from left to right and reports the mouse by panel index. Positions are not stored:
 * PanelRect sums the widths before a panel, and painting, hit testing, partial repaints and the
 * hint's area rely on it. Text and width changes go into m_panels and schedule a repaint, while
 * the mouse handlers turn a point into an index through PanelAt.
 */
#include "platform/ui/TPanelStatusBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolTip>

TPanelStatusBar::TPanelStatusBar(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and hints would not show on
    // hovering.
    setMouseTracking(true);
    setFixedHeight(19);
}

int TPanelStatusBar::AddPanel(int width, bool ownerDrawn)
{
    m_panels.push_back({width, ownerDrawn, {}});
    update();
    return PanelCount() - 1;
}

void TPanelStatusBar::SetPanelWidth(int index, int width)
{
    m_panels.at(size_t(index)).width = width;
    // A new width shifts the panels to its right, so the whole bar is redrawn.
    update();
}

void TPanelStatusBar::SetPanelText(int index, const QString &text)
{
    Panel &panel = m_panels.at(size_t(index));
    if (panel.text == text)
        return;
    panel.text = text;
    update(PanelRect(index));
}

int TPanelStatusBar::FixedPanelsWidth() const
{
    int width = 0;
    for (int i = 0; i + 1 < PanelCount(); ++i)
        width += m_panels[size_t(i)].width;
    return width;
}

QRect TPanelStatusBar::PanelRect(int index) const
{
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += m_panels[size_t(i)].width;
    const bool last = index + 1 == PanelCount();
    // With widths 100, 50 and 80 in a bar 400 wide, the last panel starts at 150 and gets 250; its
    // own 80 is not used. In a bar narrower than 150 it gets 0, and PanelAt cannot hit it.
    const int width = last ? std::max(0, this->width() - left) : m_panels.at(size_t(index)).width;
    return QRect(left, 0, width, height());
}

int TPanelStatusBar::PanelAt(const QPoint &point) const
{
    for (int i = 0; i < PanelCount(); ++i)
        if (PanelRect(i).contains(point))
            return i;
    return -1;
}

QSize TPanelStatusBar::sizeHint() const
{
    return QSize(FixedPanelsWidth() + 100, 19);
}

void TPanelStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < PanelCount(); ++i) {
        const QRect rect = PanelRect(i);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        // Leaves a gap of 2 pixels before the next panel: a panel 100 wide gets a frame 98 wide.
        frame.rect = rect.adjusted(0, 0, -2, 0);
        frame.frameShape = QFrame::StyledPanel;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        const Panel &panel = m_panels[size_t(i)];
        // Saving and restoring keeps the clip, and whatever pen or font the owner sets, from
        // reaching the next panel.
        painter.save();
        painter.setClipRect(rect.adjusted(1, 1, -3, -1));
        if (panel.ownerDrawn) {
            if (OnDrawPanel)
                OnDrawPanel(painter, i, rect);
        } else {
            painter.drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, panel.text);
        }
        painter.restore();
    }
}

void TPanelStatusBar::mousePressEvent(QMouseEvent *event)
{
    const int panel = PanelAt(event->position().toPoint());
    // A press outside the panels is still emitted, with panel -1, so receivers must expect that
    // index.
    if (event->button() == Qt::LeftButton)
        Q_EMIT panelClicked(panel, event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        Q_EMIT panelRightClicked(panel, event->position().toPoint());
}

void TPanelStatusBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT panelDoubleClicked(PanelAt(event->position().toPoint()), event->position().toPoint());
}

void TPanelStatusBar::mouseMoveEvent(QMouseEvent *event)
{
    const int panel = PanelAt(event->position().toPoint());
    // The shape starts as an arrow on each move, so OnPanelHint sets it only where it wants
    // another.
    Qt::CursorShape cursor = Qt::ArrowCursor;
    const QString hint = OnPanelHint && panel >= 0 ? OnPanelHint(panel, cursor) : QString();
    setCursor(cursor);
    if (panel != m_hintPanel || hint != m_hint) {
        // A hint that changes goes away first so that the new one shows.
        QToolTip::hideText();
        m_hintPanel = panel;
        m_hint = hint;
    }
    // A hint that is not empty implies a valid panel. The rectangle makes the tooltip vanish once
    // the mouse leaves that panel.
    if (!hint.isEmpty())
        QToolTip::showText(event->globalPosition().toPoint(), hint, this, PanelRect(panel));
}

void TPanelStatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Q_EMIT resized();
}
