/*
 * Keeps an integer as the text of a line edit and steps it with an embedded button pair. The text
 * is the only store: reading parses it, and writing limits the number and formats it again. Typed
 * text may lie outside the range until the focus leaves. Enter and the vertical arrows move
 * between controls instead of changing the number.
 */
#include "lib/controls/FSpinEdit.h"

#include "lib/controls/FSpinButton.h"
#include "lib/controls/FocusMovement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

#include <algorithm>

TFSpinEdit::TFSpinEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_button(new TFSpinButton(this))
{
    m_button->resize(15, 17);
    m_button->SetFocusControl(this);
    m_button->OnUpClick = [this] { UpClick(); };
    m_button->OnDownClick = [this] { DownClick(); };
}

int TFSpinEdit::limited(int value) const
{
    // MinValue wins if the bounds are crossed. With 1..10, 15 becomes 10 and -3 becomes 1.
    return std::max(MinValue, std::min(value, MaxValue));
}

int TFSpinEdit::GetIntValue() const
{
    bool ok = false;
    const int value = text().trimmed().toInt(&ok);
    // Empty text, text that is no integer and numbers too large for int read as MinValue.
    return ok ? value : MinValue;
}

void TFSpinEdit::SetIntValue(int value)
{
    setText(QString::number(limited(value)));
}

void TFSpinEdit::UpClick()
{
    if (isReadOnly())
        Beep();
    else
        SetIntValue(GetIntValue() + Increment);
}

void TFSpinEdit::DownClick()
{
    if (isReadOnly())
        Beep();
    else
        SetIntValue(GetIntValue() - Increment);
}

bool TFSpinEdit::IsValidKey(QChar key) const
{
    // With typing switched off, Backspace and printable characters are refused, while other
    // control characters still pass.
    if (!EditorEnabled && (key == u'\b' || key.unicode() >= 32))
        return false;
    return key.unicode() < 32 || key == u'+' || key == u'-' || key.isDigit() ||
           QLocale().decimalPoint() == QString(key);
}

void TFSpinEdit::Beep()
{
    QApplication::beep();
}

void TFSpinEdit::moveFocus(int direction)
{
    if (QWidget *next = FindNextFocusControl(this, direction); next != this)
        next->setFocus(Qt::TabFocusReason);
}

void TFSpinEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        moveFocus(fdNext);
        return;
    case Qt::Key_Up:
        moveFocus(fdAbove);
        return;
    case Qt::Key_Down:
        moveFocus(fdBelow);
        return;
    default:
        break;
    }
    // Tested on their own, since the control characters of these shortcuts would pass IsValidKey
    // and change a locked text.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        if (EditorEnabled && !isReadOnly())
            QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = event->text().isEmpty() ? QChar() : event->text().front();
    if (event->key() == Qt::Key_Backspace)
        key = u'\b';
    if (!key.isNull() && !IsValidKey(key)) {
        Beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TFSpinEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // With a mouse button down the click places the caret, so nothing is selected.
    if (AutoSelect && QApplication::mouseButtons() == Qt::NoButton)
        selectAll();
}

void TFSpinEdit::focusOutEvent(QFocusEvent *event)
{
    // Corrected before the base class emits editingFinished, so its receivers read a number within
    // the range.
    if (const int value = GetIntValue(); value != limited(value))
        SetIntValue(value);
    QLineEdit::focusOutEvent(event);
}

void TFSpinEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int h = height();
    if (hasFrame())
        m_button->setGeometry(width() - 15 - 1, 1, 15, h - 2);
    else
        m_button->setGeometry(width() - 15, 0, 15, h);
    // Keeps the text clear of the 15-pixel buttons, with 2 pixels to spare.
    setTextMargins(0, 0, 15 + 2, 0);
}
