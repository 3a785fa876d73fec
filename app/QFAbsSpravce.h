#pragma once

#include "app/QFAbsMdi.h"

class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TStatusBar;

// The manager window: a list of objects (companies, users, views, tax forms), each line carrying the
// object's id, and the buttons New, Copy, Delete, Properties, Use and Close. Descendants fill the list
// and do the work; the base runs a command only while it makes sense (a line selected, the button on).
class TfmAbsSpravce : public TfmAbsMdi
{
    Q_OBJECT
public:
    explicit TfmAbsSpravce(QWidget *parent = nullptr);
    ~TfmAbsSpravce() override;

    virtual QString GetSelectedText() const;
    virtual void NewItem() {}
    virtual void CopyItem() {}
    virtual void DeleteItem() {}
    virtual void ItemProperties() {}
    virtual void UseItem() {}
    virtual void CloseManager();
    virtual void UpdateButtons() {}
    virtual void RefreshList() {}
    virtual void InitList() {}

    int GetSelectedId() const;
    int IndexOfId(int id) const;
    bool HasId(int id) const { return IndexOfId(id) >= 0; }
    int GetIdAt(int index) const;
    void RememberSelection();
    void RestoreSelection();
    // Adds a line with its object's id.
    QListWidgetItem *AddItem(const QString &text, int id);

    int GetDefaultTop() const override { return 1; }
    int GetDefaultLeft() const override { return 1; }
    void ApplyFormAccess() override;

    // The buttons as the user presses them.
    void NewClick();
    void CopyClick();
    void DeleteClick();
    void PropertiesClick();
    void UseClick();

    TStatusBar *StatusBar1 = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel3 = nullptr;
    QFrame *Panel4 = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *lbSeznam = nullptr;
    QPushButton *btNovy = nullptr;
    QPushButton *btZkopirovat = nullptr;
    QPushButton *btSmazat = nullptr;
    QPushButton *btVlastnosti = nullptr;
    QPushButton *btPouzit = nullptr;
    QPushButton *btKonec = nullptr;

protected:
    void FormCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Where descendants put buttons of their own, under the manager's.
    QFrame *ButtonPanel() const { return Panel4; }

private:
    void CreateControls();
    bool HasSelection() const { return !GetSelectedText().isEmpty(); }
    // A key of the manager runs its command only while the button is on and a line is selected.
    void RunKey(QPushButton *button, void (TfmAbsSpravce::*command)());

    int m_rememberedId = -1;
};
