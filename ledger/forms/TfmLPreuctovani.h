#pragma once

#include "app/dialogs/TfmAskValue.h"

#include <vector>

class QLabel;
class QProgressBar;
class TdmAbs;
class TdmL;
class TFEdit;

// Re-posting of one account to another in every agenda, list and setting that holds it, started from the
// chart of accounts.
class TfmLPreuctovani : public TfmAbsDialog
{
    Q_OBJECT
public:
    // Modules: the program's data modules, whose open copies of the rewritten tables are set aside.
    TfmLPreuctovani(TdmL &dm, std::vector<TdmAbs *> modules, QWidget *parent = nullptr);
    ~TfmLPreuctovani() override;

    // True when the accounts were re-posted; a refusal or failure has been shown and nothing changed.
    bool Preuctovat(const QString &zUctu, const QString &naUcet);
    void UpdateOkEnabled();

    TFEdit *fedZUctu;
    TFEdit *fedNaUcet;
    QLabel *laProgress;
    QProgressBar *ProgressBar1;
    QPushButton *btOK;
    QPushButton *btStorno;

protected:
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void repositionChart(const QString &ucet);

    TdmL &m_dm;
    std::vector<TdmAbs *> m_modules;
};

// Opens the dialog modally with both accounts filled in.
void ShowPreuctovani(TdmL &dm, std::vector<TdmAbs *> modules, const QString &zUctu, const QString &naUcet);
