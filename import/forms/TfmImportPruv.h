#pragma once

#include "import/forms/Tovrel2005Run.h"
#include "import/tovrel2005/Tovrel2005Installation.h"

#include "app/QFAbsPruv.h"

#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class TQParametrHist;
class TTovrel5xCatalog;
class TVexoCatalog;
class TVuvoLayouts;

// "Průvodce převodem dat": the companies of an older installation converted into new companies of this
// program. Page 0 names the installation's folder (typed, browsed, searched or remembered), page 1 takes
// the companies to convert and the options; finishing runs the conversion with its progress on the
// wizard, which the user may stop for one company or for all, and shows the protocol at the end.
class TfmImportPruv : public TfmAbsPruv, public TTovrel2005RunWindow
{
    Q_OBJECT
public:
    explicit TfmImportPruv(QWidget *parent = nullptr);
    ~TfmImportPruv() override;

    void Init(TOldInstallation kind);
    static QString GetSourceLabel(TOldInstallation kind);

    void NextPage() override;
    void PrevPage() override;
    void CancelPruv() override;
    void ShowPage() override;
    void UpdateButtons() override;

    void SetRootDir(const QString &folder);
    void Search();

    // TTovrel2005RunWindow
    void StartFirm(int index, int count, const QString &moduleText, const QString &firmText, int steps) override;
    void Step(const QString &caption, bool tableBar) override;
    bool Record(int position, int total) override;
    void CheckAbort() override;
    bool CreateProgress(int step, int position, const QString &text, int total) override;
    QString AskDesignation(const QString &proposal, const QStringList &used) override;
    int AbortRequest() const override { return m_abort; }
    void ResetAbort() override { m_abort = 0; }

    QStackedWidget *Notebook = nullptr;
    QLabel *laVyberteSlozku = nullptr;
    QComboBox *cbDirLRoot = nullptr;
    QPushButton *btProchazet = nullptr;
    QPushButton *btVyhledat = nullptr;
    QListWidget *lbLRootDirs = nullptr;
    QLabel *laVyberteFirmu = nullptr;
    QTreeWidget *clbFirmy = nullptr;
    QCheckBox *fckVsechnyFirmy = nullptr;
    QCheckBox *fckJenNeuhrazenePZ = nullptr;
    QCheckBox *fckDosPrgOdstranitLomitka = nullptr;
    QCheckBox *fckNastaveniProgramu = nullptr;
    QCheckBox *fckUdrzba = nullptr;
    QFrame *paProgress = nullptr;
    QLabel *laPrsSubjekt = nullptr;
    QLabel *laPrsModul = nullptr;
    QProgressBar *pbModuly = nullptr;
    QProgressBar *pbTable = nullptr;

protected:
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    QString GetIniSection() const override { return QStringLiteral("ImportPr"); }
    // While a conversion runs the window stays: closing it asks what to stop, as Storno does.
    void OnCloseQuery(bool &canClose) override;
    bool CanCloseByEscape() const override { return !m_running; }

private:
    void createControls();
    QWidget *createFolderPage();
    QWidget *createFirmsPage();
    void setUpFolderPage();
    bool setUpFirmsPage();
    void fillRootDirCombo();
    bool folderPasses() const;
    TQParametrHist &remembered() const;
    void syncAllBox();
    void allBoxClicked();
    void finish();
    void beginRun();
    void endRun();
    void processMessages();
    bool openOldFormat();
    void freeCatalogues();
    bool fillFirms();

    TOldInstallation m_kind = TOldInstallation::Tovrel2005;
    QString m_root;
    QStringList m_keys, m_names;
    bool m_running = false;
    bool m_syncing = false;
    int m_abort = 0;
    int m_stepCounter = 0;
    int m_steps = 1; // the steps the company in work announces
    std::unique_ptr<TQParametrHist> m_dirTovrel2005, m_dirTovrel2000, m_dirDos, m_dirVexo;
    // the old format's catalogue and layouts, from leaving the folder page until going back to it
    std::unique_ptr<TTovrel5xCatalog> m_dosCatalog;
    std::unique_ptr<TVexoCatalog> m_vexoCatalog;
    std::unique_ptr<TVuvoLayouts> m_layouts;
};

// The wizard of the kind, modal; false when a data window stays open or the wizard was cancelled.
bool RunImportPruv(TOldInstallation kind);
