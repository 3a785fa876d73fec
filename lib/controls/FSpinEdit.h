#pragma once

#include <QLineEdit>

class TFSpinButton;

// An integer edit with an up and down button pair; the value always stays within MinValue..MaxValue
// (with both 0 every value is 0, so each spin edit is given its range).
class TFSpinEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TFSpinEdit(QWidget *parent = nullptr);

    int MinValue = 0;
    int MaxValue = 0;
    int Increment = 1;
    bool EditorEnabled = true;
    bool AutoSelect = true;

    int Value() const { return GetIntValue(); }
    void SetValue(int value) { SetIntValue(value); }
    int GetIntValue() const;
    void SetIntValue(int value);
    TFSpinButton *Button() const { return m_button; }

    virtual void UpClick();
    virtual void DownClick();

protected:
    virtual bool IsValidKey(QChar key) const;
    virtual void Beep();

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int limited(int value) const;
    void moveFocus(int direction);

    TFSpinButton *m_button;
};
