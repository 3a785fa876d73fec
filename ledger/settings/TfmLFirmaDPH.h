#pragma once

#include "ledger/settings/TfmFirmaAbsPage.h"

class QLabel;
class QPushButton;
class QToolButton;
class TFCheckBox;
class TFDBCheckBox;
class TFDBEdit;
class TFDBGrid;
class TFDBRadioGroup;

// VAT payer status, the VAT processing period with its lock, Slovak VAT, VAT rounding and the VAT types.
class TfmLFirmaDPH : public TfmFirmaAbsPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaDPH(QWidget *parent = nullptr);

    void LoadControls() override;
    void StoreControls() override;
    bool SavePage() override;
    bool CancelPage() override;
    bool IsPageModified() const override;
    void ApplyFormAccess() override;

    // Shows the lock of the VAT period: the text and the unlock button only while locked, the period
    // edits only while not.
    void ShowLockState();
    // The unlock button: asks, unlocks on Yes, reloads the page after either answer.
    void UnlockObdobi();
    // Enables the rounding controls after the Slovak or tenths box changed; ByUser sets the rounding
    // the checked box implies.
    void SlovenskoChanged(bool byUser);
    void ZaokrouhlovatChanged(bool byUser);

    TFCheckBox *fcbPlatceDPH = nullptr, *fcbCtvrtletniPlatceDPH = nullptr;
    TFDBEdit *fedObdobiDPHOd = nullptr, *fedObdobiDPHDo = nullptr;
    QLabel *laObdobiDPHLocked = nullptr;
    QPushButton *btObdobiDPHUnlock = nullptr;
    TFDBCheckBox *fcbDPHSlovensko = nullptr, *fcbZaokrouhlovatDan = nullptr;
    TFDBRadioGroup *rbgZaokMist = nullptr;
    TFDBGrid *fdbgSDPH = nullptr;
    QLabel *laSDPH = nullptr;
    QToolButton *sbtSDPH = nullptr;
};
