#pragma once

#include "platform/ui/TFieldControl.h"

#include <QComboBox>

// A combo box of one field: the field takes the chosen or typed text.
class TDBComboBox : public QComboBox, public TFieldControl
{
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showPopup() override;

private:
    void loadFromField();
    void userChanged();
    void setShownText(const QString &text);

    bool m_loading = false;
};
