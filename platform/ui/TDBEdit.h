#pragma once

#include "platform/ui/TFieldControl.h"

#include <QLineEdit>

// An edit of one field: it shows the field's display text while it does not have the focus and its edit
// text while it has; typing puts the dataset in edit state, leaving the edit writes the text to the
// field, Esc throws the typing away. The edit of a calculated field is no tab stop.
class TDBEdit : public QLineEdit, public TFieldControl
{
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void loadFromField();
    void writeToField();
};

// True for a key that changes the text of an edit (characters, deleting, pasting and cutting).
bool IsEditingKey(const QKeyEvent &event);
