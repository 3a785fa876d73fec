#include "platform/ui/TDBEdit.h"

#include "platform/ui/AltCharacterKey.h"

#include "platform/db/TField.h"

#include <QKeyEvent>

bool IsEditingKey(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Undo) ||
        event.matches(QKeySequence::Redo) || event.matches(QKeySequence::DeleteEndOfWord) ||
        event.matches(QKeySequence::DeleteStartOfWord))
        return true;
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return true;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

TDBEdit::TDBEdit(QWidget *parent)
    : QLineEdit(parent)
{
    m_link.OnDataChange = [this] { loadFromField(); };
    m_link.OnUpdateData = [this] { writeToField(); };
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.SetModified(); });
}

void TDBEdit::loadFromField()
{
    TField *field = Field();
    // Setting the length, even to the same value, would drop the selection.
    const int length = field && field->DataType() == ftString && field->Size() > 0 ? field->Size() : 32767;
    if (length != maxLength())
        setMaxLength(length);
    if (!field) {
        clear();
        return;
    }
    // A calculated or looked-up value is never typed: Tab and Enter pass its edit by, a click still
    // focuses it to read or copy it.
    if (field->FieldKind() != fkData && (focusPolicy() & Qt::TabFocus))
        setFocusPolicy(Qt::ClickFocus);
    const QString shown = hasFocus() ? field->Text() : field->DisplayText();
    if (shown != text()) { // keeps the caret where the user is typing
        setText(shown);
        // A value longer than the edit is read from its start where nobody types.
        if (!hasFocus())
            setCursorPosition(0);
    }
}

void TDBEdit::writeToField()
{
    Field()->SetText(text());
}

void TDBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link.Modified()) {
        m_link.Reset();
        selectAll();
        event->accept();
        return;
    }
    if (IsAltCharacterKey(*event)) {
        event->ignore();
        return;
    }
    if (IsEditingKey(*event) && !BeginEdit()) {
        event->accept(); // a field that cannot change takes no typing
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDBEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!BeginEdit()) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TDBEdit::focusInEvent(QFocusEvent *event)
{
    if (!m_link.Modified())
        loadFromField();
    QLineEdit::focusInEvent(event);
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (CommitEdit(this) && !m_link.Modified())
        loadFromField();
}
