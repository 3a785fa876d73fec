#pragma once

#include "data/PohledStore.h"

#include <functional>
#include <memory>

class TBoUser;

// The saved views of one form for the logged-on user, the current named view and the one the user
// record names but that is not loaded yet.
class TPohledList
{
public:
    // newView gives an empty view of the form: its section, caption and one part per data source.
    TPohledList(TPohledStore &store, TBoUser &user, std::function<TFormPohled()> newView);

    const QList<TFormPohledInfo> &Entries() const { return m_entries; }
    // Completes a view read from the tables (the form's field catalogue and display order).
    std::function<void(TFormPohled &)> OnLoaded;
    const QString &PendingName() const { return m_pendingName; }

    void Load();
    // A loaded copy of the named view; none when the name is not in the list or cannot be read.
    std::unique_ptr<TFormPohled> GetPohled(const QString &name) const;
    const TFormPohled *GetAktualniPohled() const { return m_current.get(); }
    void LoadAktualniPohled();
    QString GetAktualniPohledName();
    // Makes the view current and records its name for the form in the user record.
    void SetAktualniPohled(std::unique_ptr<TFormPohled> view);
    // Adds the view to the list; an own view is saved first.
    void AddPohled(TFormPohled &view);
    void DeletePohled(const TFormPohled &view);
    bool IsOwnPohled(const QString &name) const;
    bool IsSharedPohled(const QString &name) const;

private:
    const TFormPohledInfo *find(const QString &name) const;
    QString section() const;

    TPohledStore &m_store;
    TBoUser &m_user;
    std::function<TFormPohled()> m_newView;
    QList<TFormPohledInfo> m_entries;
    QString m_pendingName;
    std::unique_ptr<TFormPohled> m_current;
};
