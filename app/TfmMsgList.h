#pragma once

#include "data/Nesrovnalosti.h"
#include "platform/ui/TForm.h"

class QListWidget;
class QPushButton;

// The discrepancy window: the errors of a record check, each marked as an error, then its warnings. The
// user picks a line to correct ("&Opravit", a double-click) or, when there are no errors, ignores them all.
class TfmMsgList : public TForm
{
    Q_OBJECT
public:
    explicit TfmMsgList(QWidget *parent = nullptr);

    void Setup(const TNesrovnalostiModel &model);

    QListWidget *lbSeznam = nullptr;
    QPushButton *btOpravit = nullptr;
    QPushButton *btIgnorovat = nullptr;

protected:
    void OnCreate() override;
    void keyPressEvent(QKeyEvent *event) override;
};

// Shows the window over the model, modally; OK with the chosen line's row, or not OK.
TNesrovnalostiAnswer ShowErrorWarningList(TNesrovnalostiModel &model);
