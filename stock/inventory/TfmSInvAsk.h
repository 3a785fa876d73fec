#pragma once

#include "app/dialogs/TfmAskValue.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class TFEdit;
class TdmS;

// "Vytvoření inventury": the series, the day and one warehouse or all (optionally a document per
// warehouse) of the inventory documents; checks them, lists every fault at once, makes the documents with
// two progress bars and tells how it ended.
class TfmSInvAsk : public TfmAbsDialog
{
    Q_OBJECT
public:
    explicit TfmSInvAsk(TdmS &dm, QWidget *parent = nullptr);

    TFEdit *feDoklRada = nullptr;
    TFEdit *feDatumInv = nullptr;
    QRadioButton *rbSelSklad = nullptr;
    QRadioButton *rbAllSklad = nullptr;
    QLabel *laSklad = nullptr;
    TFEdit *feSklad = nullptr;
    QCheckBox *chkDivSkl = nullptr;
    QProgressBar *pbSklady = nullptr;
    QProgressBar *pbPolozky = nullptr;
    QPushButton *Button2 = nullptr; // OK
    QPushButton *Button1 = nullptr; // Storno

protected:
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void followChoice();
    void pick();
    void cancel();
    void confirm();

    TdmS &m_dm;
};

// Opens the dialog modally over the program's window and frees it afterwards.
void ShowSInvAsk(TdmS &dm);

// The stock operations window's command "Vytvoření inventury" opens the dialog.
void RegisterInventoryDialog();
void UnregisterInventoryDialog();
