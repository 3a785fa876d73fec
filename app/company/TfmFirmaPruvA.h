#pragma once

#include "app/QFAbsPruv.h"

#include <QDate>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class TFEdit;

// The wizard that registers a company with this station: its data created here or in the shared data
// folder, from the empty template, the example or another company's lists, or shared companies
// connected. The company list does the work; the wizard collects the choices, shows the progress and
// opens the company. Pages 0 to 3; page 4 once the work is done.
class TfmFirmaPruvA : public TfmAbsPruv
{
    Q_OBJECT
public:
    enum TPage
    {
        pgUmisteniDat = 0,
        pgNazevFirmy = 1,
        pgPrevzitData = 2,
        pgPrevzitDataZFirmy = 3,
        pgHotovo = 4
    };

    explicit TfmFirmaPruvA(QWidget *parent = nullptr);
    ~TfmFirmaPruvA() override;

    // The wizard while one exists, else nullptr.
    static TfmFirmaPruvA *Instance();

    void StartPruv() override;
    void NextPage() override;
    void PrevPage() override;
    void CancelPruv() override;
    void ShowPage() override;
    void UpdateButtons() override;

    // The company created or connected last; -1 before.
    int FirmaId() const { return m_firmaId; }
    // Whether the wizard ended by connecting shared companies (then the settings dialog is not opened).
    bool Connected() const { return m_connected; }
    // The folder name the company gets: the typed one, or the designation made a folder name.
    QString FolderName() const;

    QStackedWidget *Notebook1 = nullptr;
    // page 0
    QLabel *laUmisteniDat = nullptr;
    QRadioButton *rbLokalniFirma = nullptr;
    QRadioButton *rbNovaSitovaFirma = nullptr;
    QRadioButton *rbPripojitSitovouFirmu = nullptr;
    QLabel *imRukaOn = nullptr;
    QLabel *imRukaOff = nullptr;
    QLabel *laSdileni = nullptr;
    QPushButton *btNastavitSdileniDat = nullptr;
    QPushButton *btOznacitVse = nullptr;
    QListWidget *cklbSitoveNepripojeneFirmy = nullptr;
    // page 1
    QLabel *laNazevFirmyPopis = nullptr;
    QLineEdit *edOznaceniFirmy = nullptr;
    QLabel *laNazevSlozkyPopis = nullptr;
    QCheckBox *ckNazevSlozky = nullptr;
    QLineEdit *edNazevSlozky = nullptr;
    QLabel *laTypUcetnictvi = nullptr;
    QComboBox *cbTypUcetnictvi = nullptr;
    // page 2
    QLabel *laPrevzitData = nullptr;
    QGroupBox *gbPocatecniNastaveni = nullptr;
    QRadioButton *rbNovaFirma = nullptr;
    QRadioButton *rbZPrikladu = nullptr;
    QRadioButton *rbZJineFirmy = nullptr;
    QLabel *laDatumOtevKnih = nullptr;
    TFEdit *feDatumOtevKnih = nullptr;
    // page 3
    QLabel *laPrevzitDataZ = nullptr;
    QListWidget *lbFirmyProPrevzeti = nullptr;
    QListWidget *clbZJineFirmyFiles = nullptr;
    // progress
    QFrame *paProgress = nullptr;
    QLabel *laProgress = nullptr;
    QProgressBar *pbStep = nullptr;
    QProgressBar *pbMakeDB = nullptr;

protected:
    // Whether the shared data folder lies on a network drive, so that companies can be shared.
    virtual bool IsSharingAvailable() const;
    void OnCloseQuery(bool &canClose) override;

private:
    void CreateControls();
    QWidget *CreatePageUmisteni();
    QWidget *CreatePageNazev();
    QWidget *CreatePagePrevzit();
    QWidget *CreatePagePrevzitZ();
    void SetSubjectTexts();
    void ConnectUpdates();

    void ShowPageUmisteni();
    void UpdatePageUmisteni();
    void FillSharedList();
    void FillStationFirmy();
    void FillTableList();
    void ToggleAllShared();
    void SetSharingControls(bool enabled);

    QString TypeLetter() const;
    bool IsDesignationUsed() const;
    bool CheckFolderName();

    void ConnectShared();
    void CreateNew();
    void CreateFromExample();
    void CreateFromOther();
    void AfterCreation(int id, const QString &errorText);
    void ShowProgress(bool on, bool makeDb);
    bool Progress(int step, int subStep, int total);
    void Finish();

    int m_firmaId = -1;
    bool m_working = false;
    bool m_cancel = false;
    bool m_connected = false;
    QStringList m_stationOznaceni;
};

// Opens the wizard modally; after a company was created, the company settings dialog opens on its first page.
void ShowFirmaPruvA();
