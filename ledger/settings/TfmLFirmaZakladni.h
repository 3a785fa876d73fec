#pragma once

#include "ledger/settings/TfmFirmaAbsPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;
class TFCheckBox;
class TFDBCheckBox;
class TFDBEdit;
class TFEdit;
class TFLabel;

// The identity and contact data of the open company: name, address, identification numbers and contacts
// on the working copy, the entry in the commercial register on the company record. A household has a
// layout of its own without the firm's numbers.
class TfmLFirmaZakladni : public TfmFirmaAbsPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaZakladni(QWidget *parent = nullptr);

    void LoadControls() override;
    void StoreControls() override;
    bool ValidatePage() override;
    bool SavePage() override;
    bool CancelPage() override;
    bool IsPageModified() const override;
    bool BeginLookup(QString &formName, QString &keyField, QVariant &value) override;
    bool ApplyLookup(TDataSet &chosen) override;
    void OnFirmaChanged() override;

    // One panel's edits of the shared properties; the household panel has no IČO, DIČ and department.
    struct Panel
    {
        QWidget *Box = nullptr;
        TFEdit *feNazev = nullptr, *feOddeleni = nullptr, *feUlice = nullptr, *feCisloPopisne = nullptr,
               *fePoBox = nullptr, *fePSC = nullptr, *feMisto = nullptr, *feOkres = nullptr, *feStat = nullptr,
               *feICO = nullptr, *feDIC = nullptr, *feTelefon = nullptr, *feFax = nullptr, *feMobil = nullptr,
               *feEmail = nullptr, *feWWW = nullptr;
        TFLabel *laPSC = nullptr;
        QLabel *laEmail = nullptr, *laWWW = nullptr;
    };
    Panel paDU;   // household
    Panel paJUPU; // every other type
    TFCheckBox *fckPravnickaOsoba = nullptr;
    TFEdit *feOznaceni = nullptr;
    QGroupBox *paZapsanaDoOR = nullptr;
    TFDBCheckBox *fdbckRejstrikZapsana = nullptr;
    TFDBCheckBox *fdbckNeniUcetniJednotkou = nullptr;
    TFDBEdit *fdbeRejstrikSoud = nullptr, *fdbeRejstrikDatum = nullptr, *fdbeRejstrikZnacka = nullptr;
    QLabel *laUcetnictvi = nullptr, *laUmisteni = nullptr, *laPosledniZaloha = nullptr;

    // The handlers of the postcode, the e-mail and web labels and the designation.
    void PscChanged(Panel &panel);
    void DefaultMisto(Panel &panel);
    void DefaultOkres(Panel &panel);
    void DefaultStat(Panel &panel);
    void DefaultEmail(Panel &panel);
    void DefaultDIC();
    void EmailClick(const Panel &panel);
    void WwwClick(const Panel &panel);
    bool CheckOznaceni();
    bool CheckIco();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildPanel(Panel &panel, bool household);
    Panel &ActivePanel();
    void LoadSystemLabels();

    bool m_checkingOznaceni = false;
};
