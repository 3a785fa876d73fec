#pragma once

#include "app/dataforms/QFAbsMdiData.h"
#include "platform/ui/TForm.h"

class QLabel;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TStatusBar;
class TfmFirmaAbsPage;

// The one window where the settings of the open company are edited: a tree of groups on the left and
// the page of the chosen group on the right. Only the page of the selected node exists; leaving a
// changed page saves it, and the tree stays where it is when that save fails.
class TfmFirmaNastaveni : public TfmAbsMdiData
{
    Q_OBJECT
public:
    explicit TfmFirmaNastaveni(QWidget *parent = nullptr);
    ~TfmFirmaNastaveni() override;

    // The open dialog, or nullptr.
    static TfmFirmaNastaveni *Instance();

    void SelectFirstPage();
    void BuildPageTree();
    TfmFirmaAbsPage *Page() const { return m_page.get(); }
    QTreeWidget *Tree() const { return twObsah; }
    QString HeaderText() const;
    // The path of a node: the captions from its root down to it, joined by " - ".
    static QString NodePath(const QTreeWidgetItem *node);
    // Selects the node of that path; false when the tree has none or the move was refused.
    bool SelectPath(const QString &path);

    bool IsPageModified() const;
    bool SavePage();
    bool CancelPage();
    void UpdateStatusHint();

    void OnFirmaChanged() override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    bool GetDefaultUseRootColors() const override { return false; }
    bool CanCloseByEscape() const override;
    TfmAbsMdiData *OpenLookupSource() override;
    void ApplyLookupSelection() override;
    void UpdateState() override;
    // The field and data source of the focused control of the page.
    TField *GetActiveField() const override;
    TDataSource *GetActiveDataSource() const override;
    // The field assist's value list: the codes the field's data module offers.
    bool ExecValueList() override;
    bool ExecCalculator() override;

protected:
    void InitAccessEntity() override;
    void FormCreate() override;
    void OnActivate() override;
    void OnCloseQuery(bool &canClose) override;
    void OnDestroy() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void ShowPage(QTreeWidgetItem *node);
    void FreePage();
    void NodeChanging(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void FocusFirstControl();

    QTreeWidget *twObsah;
    QLabel *laHeader;
    QWidget *paLeft;
    QWidget *paPage;
    QSplitter *m_splitter;
    TStatusBar *m_status;
    FormPtr<TfmFirmaAbsPage> m_page;
    QString m_pageClass;
    bool m_changingNode = false;
};

// Opens the dialog, or brings the open one to the front; true when it was open already.
bool OpenFirmaNastaveni();
