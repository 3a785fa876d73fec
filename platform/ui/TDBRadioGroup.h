#pragma once

#include "platform/ui/TFieldControl.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A group of radio buttons of one field: the button whose value equals the field's text is on. Values
// are stored per button; without values a button stands for its caption.
class TDBRadioGroup : public QGroupBox, public TFieldControl
{
    Q_OBJECT
public:
    explicit TDBRadioGroup(QWidget *parent = nullptr);

    void SetItems(const QStringList &captions);
    const QStringList &Items() const { return m_items; }
    void SetValues(const QStringList &values);
    const QStringList &Values() const { return m_values; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    QString Value() const; // the value of the button that is on; empty when none is
    QRadioButton *Button(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadFromField();
    void buttonClicked(int index);
    QString valueOf(int index) const;

    QStringList m_items;
    QStringList m_values;
    QButtonGroup *m_group;
};
