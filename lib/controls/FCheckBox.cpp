#include "lib/controls/FCheckBox.h"

#include "lib/controls/FocusMovement.h"
#include "lib/controls/FormEnterNotice.h"

#include <QKeyEvent>

int CheckKeyValue(const QKeyEvent &event)
{
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_A:
    case Qt::Key_T:
    case Qt::Key_Y:
        return 1;
    case Qt::Key_F:
    case Qt::Key_N:
        return -1;
    case Qt::Key_Plus:
        return keypad ? 1 : 0;
    case Qt::Key_Minus:
        return keypad ? -1 : 0;
    default:
        return 0;
    }
}

TFCheckBox::TFCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    // Connected first, so that it runs before the handlers of the form.
    connect(this, &QCheckBox::stateChanged, this, [this] {
        if (OnSysChange)
            OnSysChange(this);
        m_changedSinceEntry = true;
    });
}

void TFCheckBox::DoDefaultValue()
{
    if (OnDefaultValue)
        OnDefaultValue(this);
}

void TFCheckBox::focusInEvent(QFocusEvent *event)
{
    QCheckBox::focusInEvent(event);
    m_stateAtEntry = checkState();
    m_changedSinceEntry = false;
    DoDefaultValue();
}

void TFCheckBox::moveFocus(int direction)
{
    if (QWidget *next = FindNextFocusControl(this, direction); next != this)
        next->setFocus(Qt::TabFocusReason);
}

void TFCheckBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    if (const int value = CheckKeyValue(*event); value != 0) {
        setChecked(value > 0);
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        moveFocus(fdNext);
        PostFormEnterNotice(this);
        return;
    case Qt::Key_Escape:
        if (m_changedSinceEntry) {
            setCheckState(m_stateAtEntry);
            m_changedSinceEntry = false;
        }
        break;
    case Qt::Key_Home:
        moveFocus(fdFirst);
        return;
    case Qt::Key_End:
        moveFocus(fdLast);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (shift && !ctrl)
            break;
        if (key == Qt::Key_Left)
            moveFocus(ctrl ? fdFirst : fdPrior);
        else
            moveFocus(ctrl ? fdLast : fdNext);
        return;
    case Qt::Key_Up:
        moveFocus(fdAbove);
        return;
    case Qt::Key_Down:
        moveFocus(fdBelow);
        return;
    case Qt::Key_U:
        if (ctrl)
            return;
        break;
    case Qt::Key_F4:
        if (shift) {
            DoDefaultValue();
            return;
        }
        break;
    default:
        break;
    }
    QCheckBox::keyPressEvent(event);
}
