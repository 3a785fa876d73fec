#include "platform/ui/TDBComboBox.h"

#include "platform/ui/TDBEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

TDBComboBox::TDBComboBox(QWidget *parent)
    : QComboBox(parent)
{
    m_link.OnDataChange = [this] { loadFromField(); };
    m_link.OnUpdateData = [this] { Field()->SetText(currentText()); };
    connect(this, &QComboBox::activated, this, [this] { userChanged(); });
    connect(this, &QComboBox::editTextChanged, this, [this] { userChanged(); });
}

void TDBComboBox::setShownText(const QString &text)
{
    m_loading = true;
    const int index = findText(text);
    if (isEditable())
        setEditText(text);
    setCurrentIndex(index);
    if (isEditable())
        setEditText(text);
    m_loading = false;
}

void TDBComboBox::loadFromField()
{
    setShownText(Field() ? Field()->Text() : QString());
}

void TDBComboBox::userChanged()
{
    if (!m_loading)
        m_link.SetModified();
}

void TDBComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link.Modified()) {
        m_link.Reset();
        event->accept();
        return;
    }
    const bool choosing = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                          event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if ((IsEditingKey(*event) || (choosing && !isEditable())) && !BeginEdit()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDBComboBox::wheelEvent(QWheelEvent *event)
{
    if (BeginEdit())
        QComboBox::wheelEvent(event);
}

void TDBComboBox::showPopup()
{
    if (BeginEdit())
        QComboBox::showPopup();
}

void TDBComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    CommitOnLeaving(this, *event);
}
