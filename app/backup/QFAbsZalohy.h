#pragma once

#include "app/QFAbs.h"
#include "data/QGParametry.h"
#include "platform/ui/DialogService.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TZalohaItem;

// The remembered names of backup archives, most recent first, in the user's settings.
class THistZipName : public TQParametrHist
{
public:
    QString GetName() const override { return QStringLiteral("THistZipName"); }
};

// The common base of the backup and restore dialogs: a check list of backup items (companies and
// kinds of program data) with a box that checks every company, the archive's description, and the
// archive's name with its history and a browse button. The derived dialogs fill the list.
class TfmAbsZalohy : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmAbsZalohy(QWidget *parent = nullptr);
    ~TfmAbsZalohy() override;

    // The check list.
    void ClearItems();
    void AddItem(std::unique_ptr<TZalohaItem> item, const QStringList &columns = {});
    int Count() const { return int(m_items.size()); }
    TZalohaItem &Item(int index) const { return *m_items[size_t(index)]; }
    bool IsChecked(int index) const;
    void SetChecked(int index, bool on);
    int CheckFirmaById(int id);
    int CheckFirmaByOznaceni(const QString &text);
    void SetKindChecked(int code, bool on);
    bool IsKindChecked(int code) const;
    int CheckedFirmaCount() const;
    int CheckedProgramCount() const;
    void SetAllChecked(bool on);
    void SetAllFirmyChecked(bool on);
    bool AllChecked() const;
    bool AnyChecked() const;
    bool AnyFirmaChecked() const;
    bool AllFirmyChecked() const;
    bool AllProgramChecked() const;
    bool SingleCheckedFirma(int &index) const;
    bool SingleCheckedProgram(int &index) const;
    bool OnlyFirmyChecked() const;
    bool OnlyProgramChecked() const;
    void SyncAllFirmyBox();
    // The check states as they are now, remembered for the all-companies box.
    void RememberChecks();

    QTreeWidget *cklbZaloha = nullptr;
    QCheckBox *fckVsechnyFirmy = nullptr;
    QTabWidget *pcZaloha = nullptr;
    QWidget *tsObsah = nullptr;
    QWidget *tsInfo = nullptr;
    QPlainTextEdit *meZipComment = nullptr;
    QWidget *paZipName = nullptr;
    QHBoxLayout *paZipNameRow = nullptr;
    QLabel *laZipName = nullptr;
    QComboBox *cbZipName = nullptr;
    QPushButton *btProchazet = nullptr;
    QWidget *paButtons = nullptr;
    QLabel *laArchiveFile = nullptr;
    QProgressBar *pbZipping = nullptr;
    QPushButton *bibDalsi = nullptr;
    QPushButton *bibStorno = nullptr;

protected:
    void FormCreate() override;
    void OnDestroy() override;
    // The start after the settings are loaded: captions by the kind of subject, the history.
    virtual void Start();
    // Brings the controls in line with the list.
    virtual void Refresh();
    virtual void ItemCheckChanged() { Refresh(); }
    virtual void OkClicked() {}
    virtual void StornoClicked() { Close(); }
    virtual void ZipNameChosen() {}
    // The browse dialog opened on the name field's folder, with its file name stripped of characters a
    // file name cannot hold.
    FileDialogRequest BrowseRequest() const;
    void LoadHistoryList();
    void AddNameToHistory(const QString &name);
    // Lets the window messages through during a long step.
    static void ProcessMessages();

    THistZipName m_history;
    std::vector<std::unique_ptr<TZalohaItem>> m_items;
    std::vector<bool> m_rememberedChecks;

private:
    void CreateControls();
    void AllFirmyClicked(bool on);
    void HistoryPicked(int index);

    bool m_guard = false;
};
