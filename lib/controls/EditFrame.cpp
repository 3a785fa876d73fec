#include "lib/controls/EditFrame.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsControlKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Clear:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Pause:
    case Qt::Key_CapsLock:
    case Qt::Key_Escape:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

void TEditFrameClicks::Entered(const QFocusEvent &event)
{
    m_enteringClick = event.reason() == Qt::MouseFocusReason;
}

bool TEditFrameClicks::EndsFrameOnRelease(const QMouseEvent &event, bool frame)
{
    if (event.button() != Qt::LeftButton || !frame)
        return false;
    if (m_enteringClick) {
        m_enteringClick = false; // the click that entered the edit keeps the frame
        return false;
    }
    return true;
}

bool TEditFrameClicks::EndsFrameOnDoubleClick(const QMouseEvent &event, bool frame)
{
    if (!frame || event.button() != Qt::LeftButton)
        return false;
    m_enteringClick = false;
    return true;
}

void PaintEditFrame(QLineEdit &edit, const QString &shown, Qt::Alignment horizontal, bool outline, bool focusRect)
{
    QPainter painter(&edit);
    const QPalette colors = edit.palette();
    painter.fillRect(edit.rect(), colors.color(QPalette::Base));
    if (outline) {
        painter.setPen(colors.color(QPalette::WindowText));
        painter.drawRect(edit.rect().adjusted(0, 0, -1, -1));
    }
    QString text = shown;
    if (edit.echoMode() != QLineEdit::Normal)
        text =
            QString(text.size(), QChar(edit.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &edit)));
    painter.setPen(colors.color(QPalette::Text));
    painter.drawText(edit.rect().adjusted(2, 0, -2, 0), int(horizontal | Qt::AlignVCenter), text);
    if (focusRect && edit.hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(&edit);
        option.rect = edit.rect();
        edit.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &edit);
    }
}
