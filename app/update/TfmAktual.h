#pragma once

#include "app/QFAbsMdi.h"
#include "data/update/TUpdater.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

// The update wizard "Aktualizace programu a formulářů": the source and the choices on the first page,
// what the search found on the next three, the run and its report on the last. Steps 0 to 6; one
// instance at most. The search and the run are TUpdater's; the wizard shows them and lets the user stop.
class TfmAktual : public TfmAbsMdi, public TUpdateReport
{
    Q_OBJECT
public:
    explicit TfmAktual(QWidget *parent = nullptr);
    ~TfmAktual() override;

    static TfmAktual *Instance();

    int Step() const { return m_step; }
    TUpdater &Updater() { return *m_updater; }

    void NextPage();
    void PrevPage();
    void StornoClick();
    void UpdateButtons();
    void MarkAllDefs(bool mark);
    void MarkAllLists(bool mark);
    void ShowDefGroups();
    void Browse();
    void UpdateSizeLabels();

    // Page "Default".
    QRadioButton *rbInternet = nullptr;
    QRadioButton *rbAdresar = nullptr;
    QComboBox *cbPath = nullptr;
    QPushButton *btProchazet = nullptr;
    QLineEdit *edRokAkt = nullptr;
    QPushButton *btnSk = nullptr;
    QCheckBox *chkFormsAll = nullptr;
    QCheckBox *chkAktJazVer = nullptr;
    QCheckBox *chkProxy = nullptr;
    QLineEdit *edProxyAdr = nullptr;
    QLineEdit *edProxyPort = nullptr;
    // Pages "Formulare", "Seznamy", "Program".
    QTableWidget *grForms = nullptr;
    QTableWidget *grSezn = nullptr;
    QTableWidget *grPrgs = nullptr;
    QLabel *laFormSize = nullptr;
    QLabel *laListSize = nullptr;
    QLabel *laPrgSize = nullptr;
    QCheckBox *chkAktualPrgs = nullptr;
    QLabel *laPrgNote = nullptr;
    // Page "Aktualizace" and the footer.
    QPlainTextEdit *meInfo = nullptr;
    QLabel *laSum = nullptr;
    QLabel *laSumSize = nullptr;
    QProgressBar *pgBarMajor = nullptr;
    QProgressBar *pgBarMinor = nullptr;
    QStackedWidget *nbPages = nullptr;
    QPushButton *bibZpet = nullptr;
    QPushButton *bibDalsi = nullptr;
    QPushButton *bibStorno = nullptr;

protected:
    void FormCreate() override;
    void InitAccessEntity() override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

private:
    // What the updater reports.
    void AddInfoLine(const QString &text) override;
    void AppendToLastInfoLine(const QString &text) override;
    void SetMajor(int position, int maximum) override;
    void StepMajor() override;
    void SetMinor(int position, int maximum) override;
    void SetMinorPosition(int position) override;
    void ProcessMessages() override;
    void AbortUpdate() override;

    void CreateControls();
    QWidget *CreateDefaultPage();
    QWidget *CreateGridPage(const QString &title, const QString &hint, QTableWidget *&grid, const QStringList &columns,
                            QLabel *&sizeLabel);
    void StartPruv();
    void SearchUpdates();
    bool RunUpdate();
    void ResetSelections();
    void FillGrids();
    void UpdateSourceControls();
    void UpdateProxyControls();
    std::unique_ptr<TUpdateSource> MakeSource(QString &sourcePath) const;
    int CountOpenDataForms() const;
    template <class F>
    void Guarded(F &&step);

    std::unique_ptr<TUpdater> m_updater;
    int m_step = 0;
    bool m_running = false;
};
