/*
 * Edits a text field in a plain-text box through the inherited data link. Data changes reload the
 * box, the user's changes mark the link modified, and leaving the control commits them. Editing
 * keys, input-method text and pastes ask BeginEdit first and are dropped when it refuses.
 */
#include "platform/ui/TDBMemo.h"

#include "platform/ui/AltCharacterKey.h"
#include "platform/ui/TDBEdit.h"

#include <QKeyEvent>

TDBMemo::TDBMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    m_link.OnDataChange = [this] { loadFromField(); };
    m_link.OnUpdateData = [this] { Field()->SetText(toPlainText()); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_link.SetModified();
    });
}

void TDBMemo::loadFromField()
{
    const QString shown = Field() ? Field()->Text() : QString();
    // setPlainText resets the cursor and the undo history, so equal text is left alone.
    if (shown == toPlainText())
        return;
    // Loading also emits textChanged; the flag keeps it from counting as a user's edit.
    m_loading = true;
    setPlainText(shown);
    m_loading = false;
}

void TDBMemo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link.Modified()) {
        m_link.Reset();
        event->accept();
        return;
    }
    if (IsAltCharacterKey(*event)) {
        event->ignore();
        return;
    }
    // Enter changes the text here, so it needs the edit state too.
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((IsEditingKey(*event) || newLine) && !BeginEdit()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TDBMemo::inputMethodEvent(QInputMethodEvent *event)
{
    if (!BeginEdit()) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TDBMemo::insertFromMimeData(const QMimeData *source)
{
    if (BeginEdit())
        QPlainTextEdit::insertFromMimeData(source);
}

void TDBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    CommitOnLeaving(this, *event);
}
