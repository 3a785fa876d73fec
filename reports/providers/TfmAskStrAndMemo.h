#pragma once

#include "app/QFAbs.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TFEdit;

// "Žádost": the subject and the body of a request letter. The body can be loaded from a text file,
// saved into one and cleared.
class TfmAskStrAndMemo : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmAskStrAndMemo(QWidget *parent = nullptr);

    TFEdit *feStr = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QPushButton *btLoad = nullptr;
    QPushButton *btSave = nullptr;
    QPushButton *btSmazat = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void btLoadClick();
    void btSaveClick();
    void btSmazatClick();
};

// Shows the dialog with the remembered subject (Reports.Ini) and body; on OK both are stored for the
// report and true is answered, on Storno nothing is written.
bool AskReportZadost();
