#pragma once

#include <QCheckBox>

#include <functional>

// A check box with the field navigation of the data forms, letter keys for yes (A, T, Y, +) and no
// (F, N, -), Shift+F4 for the default value and Esc to undo the changes since entry.
class TFCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TFCheckBox(QWidget *parent = nullptr);

    std::function<void(TFCheckBox *)> OnSysChange;
    std::function<void(QObject *)> OnDefaultValue;

    void SetSavedChecked(bool value) { m_savedChecked = value; }
    bool SavedChecked() const { return m_savedChecked; }

protected:
    virtual void DoDefaultValue();

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void moveFocus(int direction);

    bool m_changedSinceEntry = false;
    Qt::CheckState m_stateAtEntry = Qt::Unchecked;
    bool m_savedChecked = false;
};

// Yes and no keys of the check boxes: 1 checks, -1 unchecks, 0 is neither.
int CheckKeyValue(const QKeyEvent &event);
