#pragma once

#include "platform/ui/TFieldControl.h"

#include <QPlainTextEdit>

// A multi-line edit of one text field; it writes the field when the focus leaves it.
class TDBMemo : public QPlainTextEdit, public TFieldControl
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void loadFromField();

    bool m_loading = false;
};
