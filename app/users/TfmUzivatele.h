#pragma once

#include "platform/ui/TForm.h"

#include <memory>

class QListWidget;
class QPushButton;
class TBoUser;
class TStatusBar;

// The users manager: lists every user and creates, copies, edits and deletes them, and logs on as
// another user. One at most exists at a time.
class TfmUzivatele : public TForm
{
    Q_OBJECT
public:
    explicit TfmUzivatele(QWidget *parent = nullptr);
    ~TfmUzivatele() override;

    // The manager while one exists, else nullptr.
    static TfmUzivatele *Instance();

    QString SelectedText() const;
    // Each command asks the user's rights on the users manager itself, so that a key or a stale
    // button cannot pass them by: a refusal is shown and the command aborts.
    void New();
    void Copy();
    void Delete();
    void Properties();
    void Use();
    void UpdateButtons();
    void Reload();
    void Refresh();

    QListWidget *lbSeznam = nullptr;
    QPushButton *btNovy = nullptr;
    QPushButton *btZkopirovat = nullptr;
    QPushButton *btSmazat = nullptr;
    QPushButton *btVlastnosti = nullptr;
    QPushButton *btPouzit = nullptr;
    QPushButton *btKonec = nullptr;
    QPushButton *btNovyAdmin = nullptr;
    TStatusBar *StatusBar1 = nullptr;

protected:
    void OnCreate() override;
    void OnClose(TCloseAction &action) override;
    void OnDestroy() override;

private:
    void CreateControls();
    void FillList();
    void SelectByName(const QString &name);
    // Shows the properties form for the user; true on OK.
    bool EditUser(TBoUser &user);
    void FinishEdit(const QString &name);
};
