#pragma once

#include "platform/ui/TForm.h"

class QTextEdit;

// The borderless, resizable window in which the data grid edits the text of a memo cell. It stays on
// top, closes with the OK result on Esc and on a right click, and Ctrl+U puts the initial text back.
class TMemoEdit : public TForm
{
    Q_OBJECT
public:
    explicit TMemoEdit(QWidget *parent = nullptr);

    // Shows Current when it is not empty, else Initial; a given Current counts as a change already made.
    void Setup(const QString &initial, const QString &current, bool selectAll, bool caretAtStart);
    QString GetText() const;
    bool IsModified() const;

    QTextEdit *RichEdit1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_initial;
};
