#pragma once

#include "app/QFAbsSpravce.h"
#include "office/FormKompasStart.h"
#include "office/tskp/FormExchange.h"

#include <optional>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QTableWidget;
class QPlainTextEdit;
class QSplitter;
struct TTskp;

// "Tiskopisy": the manager of the company's stored tax forms. It lists them as a tree grouped by the tax
// year or by the filing year, starts new ones and opens stored ones in the external form-filling program,
// copies, deletes, locks and unlocks them, and stores what the user saves in that program. While a form
// is open there the manager is busy: it follows the exchange and refuses every other command. One
// window at a time.
class TfmKTiskopisy : public TfmAbsSpravce
{
    Q_OBJECT
public:
    explicit TfmKTiskopisy(QWidget *parent = nullptr);
    ~TfmKTiskopisy() override;

    static TfmKTiskopisy *Instance();

    // "&Nový ...": a new form in the form-filling program of the station's forms folder, blank or filled
    // from a value text; refused while a form is open there.
    void NovyTiskopis(const QString &valueText = {});
    // A new form of a type of the program's own editors, its editor taking over the "item=value" lines.
    void NovyVestavenyTiskopis(const TTskp &tskp, const QStringList &values = {});
    void ApplyFormAccess() override;
    void OnFirmaChanged() override;
    void RefreshForm();
    void ActivateForm() override;

    // The commands on the selected form.
    void ItemProperties() override; // open
    void CopyItem() override;
    void DeleteItem() override;
    void ToggleLock();
    // The items of the forms the program's own editors fill: a new form of such a type, its forms as
    // tax-form XML out and in, and printing through the form's editor.
    void NewOlderType();
    void ExportItem();
    void ExportAll();
    void ImportItems();
    void PrintBasicReport() override;
    void UpdateButtons() override;
    QString GetSelectedText() const override;

    // Views: 0 the tree by tax year, 1 the tree by filing year, 2 a table of the forms, whose current row
    // is the tree's selected form, so that every command acts on it.
    void SetView(int view);
    int GetView() const;

    // A form is open in the form-filling program. Shows the Czech warning when it is.
    bool IsBusy() const { return m_exchange.has_value(); }
    bool WarnBusy();
    // One look at what the form-filling program reports; the timer calls it every 500 ms while busy.
    void PollExchange();
    // The statement values the form-filling program asks for: the balances of the period computed at
    // once, the statement computed over them (its own failures told), and its rows as they are then.
    QString AnswerVykaz(const TVykazRequest &request);
    // The register row of the selected or last stored form.
    std::optional<int> CurrentKlic() const { return m_currentKlic; }
    // Selects the form of the key; false when the tree has none.
    bool SelectKey(int klic);

    QTreeWidget *twTskp = nullptr;
    QComboBox *cbSetrideni = nullptr;
    QSplitter *paGrid = nullptr;
    QTableWidget *cxGrid1 = nullptr;
    QPlainTextEdit *meCharacteristics = nullptr;
    QPushButton *btFA = nullptr;
    QPushButton *btZamknout = nullptr;
    QPushButton *btFunkce = nullptr;
    QMenu *pmHotKeys = nullptr;
    QAction *miNovyStarsi = nullptr;
    QAction *miNahled = nullptr;
    QAction *miZkopirovat = nullptr;
    QAction *miExport = nullptr;
    QAction *miExportVse = nullptr;
    QAction *miImport = nullptr;
    QTimer *Timer1 = nullptr;
    // How the form-filling program is started; tests put their own here.
    TProgramStarter Starter = StartDetached;

protected:
    void InitAccessEntity() override;
    void OnDestroy() override;
    void OnCloseQuery(bool &canClose) override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

private:
    void handOver(const TFormHandOver &form, std::optional<int> klic);
    void endExchange();
    void fillTree();
    void fillGrid();
    void syncGridToTree();
    void refreshTree();
    void showStatus();
    std::optional<int> selectedKlic() const;
    QTreeWidgetItem *neighbourLeaf(QTreeWidgetItem *leaf) const;

    std::optional<TFormExchange> m_exchange;
    std::optional<int> m_currentKlic;
    int m_pollStep = 0;
    bool m_filling = false;
};

// Opens the manager or brings it forward; true when it was open already.
bool OpenKTiskopisy();

// Hands a value text to the form-filling program as a new form through the manager, which stores the
// form when the user saves it there; an empty text asks for a blank form.
void CreateTskpFromData(const QString &valueText);
// The same for a type of the program's own editors.
void CreateTskp(const TTskp &tskp, const QStringList &values);
