/*
 * Shows a field as a choice of radio buttons and writes the chosen button's value back. A button's
 * id in the group is its index in the captions and values, so loading, clicking and Value all work
 * by index. A click asks for the edit state and marks the link modified; the field is written when
 * the focus leaves the buttons.
 */
#include "platform/ui/TDBRadioGroup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QRadioButton>
#include <QVBoxLayout>

TDBRadioGroup::TDBRadioGroup(QWidget *parent)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    m_link.OnDataChange = [this] { loadFromField(); };
    m_link.OnUpdateData = [this] { Field()->SetText(Value()); };
    connect(m_group, &QButtonGroup::idClicked, this, &TDBRadioGroup::buttonClicked);
}

void TDBRadioGroup::SetItems(const QStringList &captions)
{
    // Deleting a button takes it out of the group and the layout too.
    for (QAbstractButton *button : m_group->buttons())
        delete button;
    m_items = captions;
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions[i], this);
        button->installEventFilter(this);
        m_group->addButton(button, i);
        layout()->addWidget(button);
    }
    loadFromField();
}

void TDBRadioGroup::SetValues(const QStringList &values)
{
    m_values = values;
    loadFromField();
}

QRadioButton *TDBRadioGroup::Button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

int TDBRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TDBRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = m_group->button(index)) {
        // setChecked does not emit idClicked, so a load is not taken for a click.
        button->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button directly.
    m_group->setExclusive(false);
    if (QAbstractButton *checked = m_group->checkedButton())
        checked->setChecked(false);
    m_group->setExclusive(true);
}

QString TDBRadioGroup::valueOf(int index) const
{
    // With values A and B for three captions, index 2 falls back to the third caption.
    return index < m_values.size() ? m_values[index] : m_items.value(index);
}

QString TDBRadioGroup::Value() const
{
    return ItemIndex() < 0 ? QString() : valueOf(ItemIndex());
}

void TDBRadioGroup::loadFromField()
{
    int index = -1;
    if (Field()) {
        const QString text = Field()->Text();
        for (int i = 0; i < m_items.size() && index < 0; ++i)
            if (valueOf(i).compare(text, Qt::CaseInsensitive) == 0)
                index = i;
    }
    SetItemIndex(index);
}

void TDBRadioGroup::buttonClicked(int index)
{
    if (!BeginEdit()) {
        // The click has already moved the mark; reloading puts it back on the field's value.
        loadFromField();
        return;
    }
    SetItemIndex(index); // the edit state reloaded the buttons from the field
    m_link.SetModified();
}

bool TDBRadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    // focusWidget() already names the new holder here, so moving between the group's buttons does
    // not commit.
    if (event->type() == QEvent::FocusOut &&
        !m_group->buttons().contains(qobject_cast<QAbstractButton *>(QApplication::focusWidget())))
        CommitOnLeaving(qobject_cast<QWidget *>(watched), static_cast<QFocusEvent &>(*event));
    return QGroupBox::eventFilter(watched, event);
}
