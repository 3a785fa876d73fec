#pragma once

#include "app/QFAbsSpravce.h"

#include <QPointer>

#include <functional>

class TfmAbsDb;
class TFormPohledy;
struct TFormPohled;

// The view manager: the saved views of the active database window, to create, copy, delete, edit and
// apply. It follows the active database window; one at most exists at a time.
class TfmPohledy : public TfmAbsSpravce
{
    Q_OBJECT
public:
    explicit TfmPohledy(QWidget *parent = nullptr);
    ~TfmPohledy() override;

    static TfmPohledy *Instance();
    // Activates the manager, or creates it, on the active database window.
    static TfmPohledy *Open();

    TfmAbsDb *Form() const { return m_form; }
    void Fill();
    void Refill(const QString &select = {});
    void Detach();
    // A database window goes away: the manager lets go and shows the views of the window left active.
    void FormDestroyed(TfmAbsDb *form);

    void NewItem() override;
    void CopyItem() override;
    void DeleteItem() override;
    void ItemProperties() override;
    void UseItem() override;
    void UpdateButtons() override;
    void RefreshList() override { Fill(); }
    void InitList() override { Fill(); }

    int GetDefaultTop() const override { return TfmAbsSpravce::GetDefaultTop() + 20; }
    int GetDefaultLeft() const override { return TfmAbsSpravce::GetDefaultLeft() + 20; }

    // The view editor on a view of the window (true on OK) and the name under which a view is saved
    // (true on OK); the tests answer them.
    std::function<bool(TfmAbsDb &, TFormPohled &, TfmPohledy *)> EditPohled;
    std::function<bool(TFormPohledy &, TFormPohled &)> AskName;

protected:
    void OnDestroy() override;

private:
    void attach(TfmAbsDb *form);
    TFormPohledy *views() const;

    QPointer<TfmAbsDb> m_form;
    QMetaObject::Connection m_viewsChanged;
    bool m_refilling = false;
};

// Asks for the name of a view that is not in its window's list yet; on OK an own view of that name is
// deleted and the view takes the name.
bool AskSavePohledAs(TFormPohledy &pohledy, TFormPohled &view);
