#pragma once

#include "ledger/settings/TfmFirmaUctPage.h"

#include <QList>

#include <memory>

class QGroupBox;
class QPushButton;
class TDBText;
class TDataLink;
class TFDBCheckBox;
class TFDBEdit;
class TFLabel;

// The homebanking settings of each own bank account: its statement series, the file format, the
// client data the bank gave, and the folders and program of the exchange with the bank.
class TfmLFirmaHomebanking : public TfmFirmaUctPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaHomebanking(QWidget *parent = nullptr);
    ~TfmLFirmaHomebanking() override;

    void ApplyFormAccess() override;

    // The settings of the current account are enabled exactly while it uses homebanking.
    void UpdateHomebankingEnabled();
    // A folder chosen for a path field of the current account; cancel changes nothing.
    void ChooseFolder(const QString &field, const QString &title);
    // The communication program of the current account.
    void ChooseProgram();

    TDBText *dtNazevCisloUc = nullptr;
    TFDBCheckBox *fcbPouzivaHB = nullptr;
    TFDBEdit *feDoklRada = nullptr;
    TDBText *dtNazevDoklRady = nullptr;
    TFLabel *laFormatHB = nullptr;
    TFDBEdit *feFormatHB = nullptr;
    QGroupBox *gbKlient = nullptr, *gbPrikazy = nullptr, *gbVypisy = nullptr;
    TFDBEdit *feZkrNazev = nullptr, *feZkrIdentifikace = nullptr, *feCisloPobocky = nullptr, *feCisloKlienta = nullptr,
             *feIntervalOd = nullptr, *feIntervalDo = nullptr;
    TFDBEdit *feCestaProPP = nullptr, *feCestaKeKomunikSW = nullptr, *feCestaKVypisu = nullptr,
             *feCestaProPresunVypisu = nullptr;
    TFDBCheckBox *fcbPresunoutVypis = nullptr;
    QPushButton *btCestaProPP = nullptr, *btKomunikSW = nullptr, *btCestaKVypisu = nullptr, *btCestaProPresun = nullptr;

private:
    std::unique_ptr<TDataLink> m_link;
};
