#include "platform/ui/TDBCheckBox.h"

#include <QKeyEvent>

TDBCheckBox::TDBCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    m_link.OnDataChange = [this] { loadFromField(); };
    m_link.OnUpdateData = [this] { writeToField(); };
}

void TDBCheckBox::loadFromField()
{
    TField *field = Field();
    bool checked = false;
    if (field && field->DataType() == ftBoolean) // an empty logical field reads as no
        checked = (!field->IsNull() && field->AsBoolean()) == checksTrue();
    else if (field && !field->IsNull())
        checked = field->Text().compare(ValueChecked, Qt::CaseInsensitive) == 0;
    setChecked(checked);
}

bool TDBCheckBox::checksTrue() const
{
    return ValueChecked.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

void TDBCheckBox::writeToField()
{
    TField *field = Field();
    if (field->DataType() == ftBoolean)
        field->SetAsBoolean(isChecked() == checksTrue());
    else
        field->SetText(isChecked() ? ValueChecked : ValueUnchecked);
}

void TDBCheckBox::nextCheckState()
{
    if (!BeginEdit())
        return;
    QCheckBox::nextCheckState();
    m_link.SetModified();
}

void TDBCheckBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link.Modified()) {
        m_link.Reset();
        event->accept();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

void TDBCheckBox::focusOutEvent(QFocusEvent *event)
{
    QCheckBox::focusOutEvent(event);
    CommitOnLeaving(this, *event);
}
