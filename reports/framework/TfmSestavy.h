#pragma once

#include "app/QFAbsMdi.h"

#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFEdit;
class TReportGroup;
class TReportRec;
struct TPrinterProfile;
struct TReportRequest;

// "Sestavy", the report manager: the report tree of the open company; a report's record range, period, copies and
// printer; its preview and print; and, with the right to change reports, copies, deletion, restoring a
// changed template and the group's basic mark. One window at a time.
class TfmSestavy : public TfmAbsMdi
{
    Q_OBJECT
public:
    explicit TfmSestavy(QWidget *parent = nullptr);
    ~TfmSestavy() override;

    static TfmSestavy *Instance();

    // Selects and expands the first group node of that folder name that has children; false when none.
    bool SelectGroup(const QString &name);
    // The tree of the open company read again from the reports folder.
    void RebuildTree();
    void UpdateCommands();

    TReportRec *SelectedReport() const;
    void Preview();
    void Print();
    void EditReport();
    void CopyReport();
    void DeleteReport();
    void RestoreReport();
    void ToggleBasic();
    // The open company's tracked period into the date edits.
    void TakeTrackedPeriod();
    // Copies the language variant of that code over the reports folder and checks its item alone.
    void ChooseLanguage(const QString &code);
    // Each language item is shown only when the reports folder holds its variant.
    void ShowAvailableLanguages();

    QTreeWidget *TreeView1 = nullptr;
    TFEdit *DatumOd = nullptr;
    TFEdit *DatumDo = nullptr;
    QPushButton *btSetObdobi = nullptr;
    QRadioButton *Aktualni = nullptr;
    QRadioButton *Oznacene = nullptr;
    QRadioButton *Vsechny = nullptr;
    QRadioButton *PodleFiltru = nullptr;
    QSpinBox *fseKopii = nullptr;
    QRadioButton *rbRepVychoziTiskarna = nullptr;
    QRadioButton *rbRepJinaTiskarna = nullptr;
    QComboBox *cbRepTiskarny = nullptr;
    QComboBox *cbTiskarny = nullptr;
    QPushButton *btVlastnostiTiskarny = nullptr;
    QSpinBox *HorniOkraj = nullptr;
    QSpinBox *LevyOkraj = nullptr;
    QSpinBox *PravyOkraj = nullptr;
    QSpinBox *SpodniOkraj = nullptr;
    QCheckBox *OvladacUmiKopie = nullptr;
    QRadioButton *rbTiskVpravoNahoru = nullptr;
    QRadioButton *rbTiskVpravoNaStred = nullptr;
    QRadioButton *rbTiskVlevoDolu = nullptr;
    QLabel *laPopisSestavy = nullptr;
    QPushButton *Nahled = nullptr;
    QPushButton *Tisk = nullptr;
    QPushButton *btKonec = nullptr;
    QAction *acNahled = nullptr;
    QAction *acTisk = nullptr;
    QAction *acUpravit = nullptr;
    QAction *acZkopirovat = nullptr;
    QAction *acSmazat = nullptr;
    QAction *acObnovit = nullptr;
    QAction *acNastavitVychozi = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QSplitter *paPopisSestavy = nullptr; // the description's height is the user's
    QMenu *miJazykovaVerze = nullptr;
    // In the order of ReportLanguageCodes.
    QList<QAction *> LanguageItems;

    // The main window's preview and print commands while this window is active: the selected report,
    // when it may be run; otherwise the user is told so.
    void PreviewBasicReport() override;
    void PrintBasicReport() override;
    bool HasBasicReport() const override;

protected:
    void OnFirmaChanged() override;
    void ApplyFormAccess() override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void OnDestroy() override;
    bool IsStartUpForm() const override { return false; }

private:
    void addGroupNodes(QTreeWidgetItem *parent, TReportGroup &group);
    void run(bool preview);
    void saveReportPrinting(TReportRec *report);
    void savePeriod();
    quint8 chosenRange() const;
    // The request of a run from the window's period and the chosen printer's profile.
    TReportRequest requestFor(quint8 akce, quint8 range, TPrinterProfile &profile) const;
    // The program's printer with the default choice, else the one chosen in the list.
    QString chosenPrinter() const;
    void repairRange();
    // A report's pictures and bold basic mark shown again after its kind or mark changed.
    void repaintTree();
    // An open preview of the report comes to the front; false (told) while the report is being prepared.
    bool checkReportNotPreparing(TReportRec &report);
    void selectReport(const QString &fileName, TReportGroup *group);
    QWidget *printerPage(QWidget *parent);
    // The profile of the program's printer on the page "Tiskárna" (skipped while it is being shown).
    void loadPrinterProfile();
    void savePrinterProfile();

    QString m_profilePrinter; // whose profile the page shows
    bool m_loadingProfile = false;

    TReportRec *m_shownReport = nullptr; // the report whose printing the controls show
    bool m_updating = false;
};

// Opens the window or brings it forward.
TfmSestavy *OpenSestavy();

// A data window's activation: the open manager shows that window's report group; a closed one stays closed
// and an open one stays where it is among the windows.
void PointSestavy(const QString &group);
