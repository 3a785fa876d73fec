/*
 * Implements a pair of auto-repeating arrow buttons that report their clicks through two
 * callbacks. A press first records the button as the last used one and moves the focus; the click
 * then runs the callback. Keys take the same path, because keyPressEvent clicks the buttons
 * instead of calling the callbacks itself.
 */
#include "lib/controls/FSpinButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

TFTimerSpeedButton::TFTimerSpeedButton(QWidget *parent)
    : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRepeatDelay(400);
    setAutoRepeatInterval(100);
}

void TFTimerSpeedButton::SetAllowTimer(bool on)
{
    setAutoRepeat(on);
}

void TFTimerSpeedButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!FocusRect)
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // The frame lies 3 pixels inside the button and shifts by one pixel while it is held down,
    // along with the pressed look.
    option.rect = rect().adjusted(3, 3, -3, -3).translated(isDown() ? QPoint(1, 1) : QPoint());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

TFSpinButton::TFSpinButton(QWidget *parent)
    : QWidget(parent)
    , m_up(new TFTimerSpeedButton(this))
    , m_down(new TFTimerSpeedButton(this))
    , m_focused(m_up)
{
    for (TFTimerSpeedButton *button : {m_up, m_down}) {
        button->SetAllowTimer(true);
        connect(button, &QToolButton::pressed, this, [this, button] { pressed(button); });
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] {
        if (OnUpClick)
            OnUpClick();
    });
    connect(m_down, &QToolButton::clicked, this, [this] {
        if (OnDownClick)
            OnDownClick();
    });
    resize(20, 17);
}

void TFSpinButton::layoutButtons()
{
    const int w = std::max(width(), 15);
    // An odd height leaves a one-pixel gap: with 17, both buttons are 8 high, at 0 and at 9.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, w, half);
    m_down->setGeometry(0, height() - half, w, half);
}

void TFSpinButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

// The buttons refuse the focus themselves, so a press hands it to the focus control, or to this
// widget when none is set. A control that has the focus already is left alone.
void TFSpinButton::pressed(TFTimerSpeedButton *button)
{
    m_focused = button;
    if (m_focusControl && (m_focusControl->focusPolicy() & Qt::TabFocus) && m_focusControl->isEnabled() &&
        !m_focusControl->hasFocus())
        m_focusControl->setFocus(Qt::MouseFocusReason);
    else if (!m_focusControl && (focusPolicy() & Qt::TabFocus))
        setFocus(Qt::MouseFocusReason);
}

void TFSpinButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // Space repeats the button used last, which is the up button at first.
        m_focused->click();
        return;
    case Qt::Key_Up:
        m_focused = m_up;
        m_up->click();
        return;
    case Qt::Key_Down:
        m_focused = m_down;
        m_down->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
