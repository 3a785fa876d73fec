#pragma once

#include "platform/ui/TForm.h"

#include <memory>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TAccessEntity;
class TAction;
class TBoFirmy;
class TBoUser;
class TStatusBar;
class TTreeNodeInfo;

// The properties of one user: the names, the password and the rights as a tree of one branch for the
// common rights and one for each company. Every change goes to a working copy; OK stores it.
class TfmUzivVlast : public TForm
{
    Q_OBJECT
public:
    explicit TfmUzivVlast(QWidget *parent = nullptr);
    ~TfmUzivVlast() override;

    // entity: the node to select, none for the remembered one.
    void Setup(TBoUser &user, const TAccessEntity *entity);

    TBoUser *EditedUser = nullptr; // not owned
    std::unique_ptr<TBoUser> WorkUser;
    std::unique_ptr<TBoFirmy> Firmy;
    bool PasswordEntered = false;
    bool PasswordChanged = false; // a password set in this dialog and not yet saved
    bool Updating = false;

    QLabel *laUzivatel = nullptr;
    QLineEdit *fedUzivatel = nullptr;
    QLineEdit *fedPlneJmeno = nullptr;
    QWidget *paHeslo = nullptr;
    QLabel *laPrihlasovani = nullptr;
    QLabel *imPrihlasovaniOn = nullptr;
    QLabel *imPrihlasovaniOff = nullptr;
    QPushButton *btHeslo = nullptr;
    QLabel *laPravaNadpis = nullptr;
    QTreeWidget *twPrava = nullptr;
    QLabel *laPravaVetve = nullptr;
    QScrollArea *fsbAccessRights = nullptr;
    QLabel *laPravaProSubject = nullptr;
    TAction *acPridatOpravneni = nullptr;
    TAction *acSmazatOpravneni = nullptr;
    QPushButton *btPridat = nullptr;
    QPushButton *btSmazat = nullptr;
    QLabel *laChybiJmeno = nullptr; // the name OK waits for
    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;
    TStatusBar *StatusBar1 = nullptr;

    // The node of the entity in the branch of the company (1: the common branch), or nullptr.
    QTreeWidgetItem *FindNode(int firmaId, int entityId) const;
    void SelectNode(QTreeWidgetItem *node);
    // Opens the password dialog; true when a new password was set.
    bool ChangePassword();
    void AddCompanyRights();
    void RemoveCompanyRights();

protected:
    void OnCreate() override;
    void OnCloseQuery(bool &canClose) override;

private:
    void CreateControls();
    void ShowLogonStatus();
    void ShowMissingNames();
    void BuildTree();
    void AddBranch(int firmaId, class TBoFirma *company, const QString &text);
    void AddChildren(TTreeNodeInfo &parent);
    void ShowNodeRights(QTreeWidgetItem *node);
    void AddRightControl(QVBoxLayout *layout, const TTreeNodeInfo &info, int rightId, bool isLevel, int order);
    void RightClicked(QAbstractButton *control);
    void SyncFunctionControls(TTreeNodeInfo &info, bool apply);
    void SelectFirstLeaf(QTreeWidgetItem *branch);
    bool MayChangeRights() const;
    QTreeWidgetItem *BranchOf(int firmaId) const;
    QList<QAbstractButton *> RightControls() const;

    std::vector<std::unique_ptr<TTreeNodeInfo>> m_nodes;
    QWidget *m_rightsPanel = nullptr;
};
