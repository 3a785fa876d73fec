#pragma once

#include "platform/ui/TFieldControl.h"

#include <QCheckBox>

// A check box of one field: a logical field directly, or ticked for no when ValueChecked is "False"; any
// other field through the texts of the checked and unchecked values. A click changes the box; the field takes it when the record is written or the
// focus leaves.
class TDBCheckBox : public QCheckBox, public TFieldControl
{
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget *parent = nullptr);

    QString ValueChecked = QStringLiteral("True");
    QString ValueUnchecked = QStringLiteral("False");

protected:
    void nextCheckState() override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadFromField();
    void writeToField();
    bool checksTrue() const;
};
