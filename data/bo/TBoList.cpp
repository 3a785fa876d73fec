/*
 * Keeps items that may start as bare ids and turns them into loaded objects through the item class
 * on first access. FindById, LoadAll and Sort go through GetObject, while removal compares ids
 * without loading. Additions, removals and a sort end in OnChange.
 */
#include "data/bo/TBoList.h"

#include "data/bo/TDb.h"

#include <algorithm>

TBoList::TBoList(TItemClass itemClass, TDbList *dbList, TDb *db)
    : m_itemClass(std::move(itemClass))
    , m_dbList(dbList)
    , m_db(db)
{}

TBoList::~TBoList() = default;

void TBoList::changed()
{
    if (OnChange)
        OnChange(*this);
}

void TBoList::AddItem(int id, std::unique_ptr<TBo> bo)
{
    auto item = std::make_unique<TBoListItem>();
    item->Id = id;
    item->Bo = std::move(bo);
    m_items.push_back(std::move(item));
    changed();
}

TBo *TBoList::GetObject(int index)
{
    TBoListItem &item = GetItem(index);
    if (!item.Bo) {
        std::unique_ptr<TBo> bo = m_itemClass(m_db);
        bo->SetId(item.Id);
        bo->Load();
        // Stored only after Load has succeeded: if it throws, the item stays empty and the next
        // access tries again.
        item.Bo = std::move(bo);
    }
    return item.Bo.get();
}

TBo *TBoList::FindById(int id)
{
    for (int i = 0; i < Count(); ++i) {
        TBo *bo = GetObject(i);
        if (bo->Id() == id)
            return bo;
    }
    return nullptr;
}

void TBoList::RemoveById(int id)
{
    for (int i = 0; i < Count(); ++i) {
        // An object not yet created would carry the item's id.
        const TBoListItem &item = *m_items[size_t(i)];
        if ((item.Bo ? item.Bo->Id() : item.Id) == id) {
            DeleteItem(i);
            return;
        }
    }
}

void TBoList::DeleteItem(int index)
{
    m_items.erase(m_items.begin() + index);
    changed();
}

void TBoList::Delete(TBo &bo)
{
    // Read first, because removing the item destroys an object this list owns; bo must not be used
    // afterwards.
    const int id = bo.Id();
    bo.Delete();
    RemoveById(id);
}

void TBoList::LoadAll()
{
    m_db->BeginLoad();
    try {
        for (int i = 0; i < Count(); ++i)
            GetObject(i);
    } catch (...) {
        m_db->EndLoad();
        throw;
    }
    m_db->EndLoad();
}

void TBoList::Clear()
{
    // Items go singly, so OnChange runs once for each.
    while (!m_items.empty())
        DeleteItem(0);
}

void TBoList::Sort(const std::function<bool(const TBo &a, const TBo &b)> &less)
{
    // The comparison dereferences both objects, so none may still be unloaded.
    LoadAll();
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&](const auto &a, const auto &b) { return less(*a->Bo, *b->Bo); });
    changed();
}
