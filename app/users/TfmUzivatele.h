#pragma once

#include "app/QFAbsSpravce.h"

class QPushButton;
class TBoUser;

// The users manager: lists every user and creates, copies, edits and deletes them, and logs on as
// another user. One at most exists at a time.
class TfmUzivatele : public TfmAbsSpravce
{
    Q_OBJECT
public:
    explicit TfmUzivatele(QWidget *parent = nullptr);
    ~TfmUzivatele() override;

    // The manager while one exists, else nullptr.
    static TfmUzivatele *Instance();

    // Each command asks the user's rights on the users manager itself, so that a key or a stale
    // button cannot pass them by: a refusal is shown and the command aborts.
    void NewItem() override;
    void CopyItem() override;
    void DeleteItem() override;
    void ItemProperties() override;
    void UseItem() override;
    void UpdateButtons() override;
    void RefreshList() override;
    void InitList() override;
    void RefreshData() override;

    int GetDefaultTop() const override { return TfmAbsSpravce::GetDefaultTop() + 20; }
    int GetDefaultLeft() const override { return TfmAbsSpravce::GetDefaultLeft() + 20; }
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

    QPushButton *btNovyAdmin = nullptr;

protected:
    void OnDestroy() override;

private:
    void FillList();
    void SelectByName(const QString &name);
    // Shows the properties form for the user; true on OK.
    bool EditUser(TBoUser &user);
    void FinishEdit(const QString &name);

    int m_storedIndex = -1; // the line selected when the manager was last closed
};
