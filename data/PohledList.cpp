#include "data/PohledList.h"

#include "data/users/TBoUser.h"

#include <algorithm>

TPohledList::TPohledList(TPohledStore &store, TBoUser &user, std::function<TFormPohled()> newView)
    : m_store(store)
    , m_user(user)
    , m_newView(std::move(newView))
{}

QString TPohledList::section() const
{
    return m_newView().Section;
}

void TPohledList::Load()
{
    m_pendingName.clear();
    m_entries = m_store.LoadList(section());
    const QString recorded = m_user.GetView(section());
    for (const TFormPohledInfo &i : m_entries)
        if (!recorded.isEmpty() && i.Name == recorded)
            m_pendingName = recorded;
}

const TFormPohledInfo *TPohledList::find(const QString &name) const
{
    return FindPohledInfo(m_entries, name);
}

std::unique_ptr<TFormPohled> TPohledList::GetPohled(const QString &name) const
{
    const TFormPohledInfo *info = find(name);
    if (!info)
        return nullptr;
    auto view = std::make_unique<TFormPohled>(m_newView());
    view->Name = name;
    view->PohledID = info->PohledID;
    view->UID = m_store.UserId();
    if (!m_store.Load(*view))
        return nullptr;
    if (OnLoaded)
        OnLoaded(*view);
    return view;
}

void TPohledList::LoadAktualniPohled()
{
    if (m_current || m_pendingName.isEmpty())
        return;
    const QString name = m_pendingName;
    m_pendingName.clear();
    try {
        m_current = GetPohled(name);
    } catch (const std::exception &) {
        // A recorded view that cannot be read leaves the form without a current view.
    }
}

QString TPohledList::GetAktualniPohledName()
{
    LoadAktualniPohled();
    return m_current ? m_current->Name : QString();
}

void TPohledList::SetAktualniPohled(std::unique_ptr<TFormPohled> view)
{
    LoadAktualniPohled();
    if (view && m_current && view.get() == m_current.get())
        return;
    try {
        if (m_current && !m_current->Name.isEmpty())
            m_user.SetView(section(), QString());
        m_current = std::move(view);
        if (m_current && !m_current->Name.isEmpty())
            m_user.SetView(section(), m_current->Name);
    } catch (const std::exception &) {
    }
    try {
        m_user.Save();
    } catch (const std::exception &) {
        // The choice stays in force for this run even when the user record cannot be written.
    }
}

void TPohledList::AddPohled(TFormPohled &view)
{
    TFormPohledInfo info{view.Name, 0, view.UID, view.UID != m_store.UserId()};
    if (!info.System)
        info.PohledID = m_store.Save(view);
    m_entries.append(info);
    SortPohledInfos(m_entries);
}

void TPohledList::DeletePohled(const TFormPohled &view)
{
    if (const TFormPohledInfo *info = find(view.Name))
        m_entries.removeAt(info - m_entries.constData());
    m_store.Delete(view);
}

bool TPohledList::IsOwnPohled(const QString &name) const
{
    return TPohledStore::IsOwn(m_entries, name, m_store.UserId());
}

bool TPohledList::IsSharedPohled(const QString &name) const
{
    return TPohledStore::IsShared(m_entries, name);
}
