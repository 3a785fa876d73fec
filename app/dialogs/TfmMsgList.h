#pragma once

#include "app/QFAbs.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// A list of messages or names to pick one line from: each line word-wrapped behind a small arrow, the
// lines of errors in bold. Made, shown and freed by the operations below.
class TfmMsgList : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmMsgList(QWidget *parent = nullptr);
    ~TfmMsgList() override;

    // Shows the lines, the first boldCount of them in bold, and selects the given line: -1 selects the
    // first, a line at or past the end none.
    void ShowItems(const QStringList &items, int index, int boldCount = 0);
    // Draws the lines as a plain list, without arrow or wrapping.
    void SetPlainList();

    QListWidget *lbMsgs = nullptr;
    QPushButton *btOpravit = nullptr;
    QPushButton *btIgnorovat = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    bool IsStartUpForm() const override { return false; }
};

// The result of each is the window's modal result: mrOk, mrIgnore, or mrCancel when closed otherwise.
int ChooseFromMsgList(const QString &caption, const QStringList &items, int &index);
int ChooseItemToDelete(const QString &caption, const QStringList &items, int &index);
// Index is the selected line whatever the result (-1 when none).
int ShowErrorList(const QString &caption, const QStringList &items, int &index);
// Errors first, in bold; "&Ignorovat" only without errors. On OK Index is the line's position within its
// own list and IsWarning tells which list; otherwise -1 and false.
int ShowErrorWarningList(const QString &caption, const QStringList *errors, const QStringList *warnings, int &index,
                         bool &isWarning);
