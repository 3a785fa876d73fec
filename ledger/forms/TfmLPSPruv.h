#pragma once

#include "app/QFAbsMdiPruv.h"

#include <QList>

class QLabel;
class QPushButton;
class QStackedWidget;

// The guide to entering the opening balances of a company. It computes and stores nothing: each page
// tells where and how the balances are entered and opens the agendas and lists concerned. Single-entry
// books have no page of account balances.
class TfmLPSPruv : public TfmAbsMdiPruv
{
    Q_OBJECT
public:
    explicit TfmLPSPruv(QWidget *parent = nullptr);
    ~TfmLPSPruv() override;

    // The open wizard, or nullptr.
    static TfmLPSPruv *Instance();

    void StartPruv() override;
    void UpdateButtons() override;
    bool NextPage() override;
    bool PrevPage() override;
    void ShowPage() override;

    QStackedWidget *Notebook1 = nullptr;
    // The posting-kind line of each page.
    QList<QLabel *> laDruhPS;
    QPushButton *btPokladnaRady = nullptr, *btPokladna = nullptr;
    QPushButton *btBanka = nullptr, *btBankaRady = nullptr;
    QPushButton *btIntDokl = nullptr;

protected:
    void OnPruvDestroy() override;
};

// Opens the wizard, or brings the open one to the front (answering true). Refused while the list of
// document series holds an unsaved row: that list is brought forward instead.
bool OpenLPSPruv();
