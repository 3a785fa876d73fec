#pragma once

#include "data/bo/TBo.h"

#include <functional>
#include <memory>
#include <vector>

class TDb;
class TDbList;

struct TBoListItem
{
    int Id = 0;
    std::unique_ptr<TBo> Bo; // created on first access
};

// A list of business objects by id; each object is created and loaded only when first asked for.
class TBoList
{
public:
    // The business-object class to create: a constructor on a data-access object.
    using TItemClass = std::function<std::unique_ptr<TBo>(TDb *db)>;
    template <class T>
    static TItemClass ItemClassOf()
    {
        return [](TDb *db) { return std::make_unique<T>(db); };
    }

    TBoList(TItemClass itemClass, TDbList *dbList, TDb *db);
    virtual ~TBoList();
    TBoList(const TBoList &) = delete;
    TBoList &operator=(const TBoList &) = delete;

    std::function<void(TBoList &)> OnChange; // after each item added or removed

    int Count() const { return int(m_items.size()); }
    void AddItem(int id, std::unique_ptr<TBo> bo = nullptr);
    int GetId(int index) const { return m_items.at(size_t(index))->Id; }
    TBoListItem &GetItem(int index) { return *m_items.at(size_t(index)); }
    TBo *GetObject(int index);
    // Walks the items in order, loading each up to the match.
    TBo *FindById(int id);
    void RemoveById(int id);
    void DeleteItem(int index);
    // Deletes the object's row, then its item.
    void Delete(TBo &bo);
    void LoadAll();
    // Loads every object, then orders the items by less (equal ones keep their order).
    void Sort(const std::function<bool(const TBo &a, const TBo &b)> &less);
    virtual void Clear();
    void SetItemClass(TItemClass itemClass) { m_itemClass = std::move(itemClass); }
    TDbList *DbList() const { return m_dbList; }
    TDb *Db() const { return m_db; }

private:
    void changed();

    std::vector<std::unique_ptr<TBoListItem>> m_items;
    TItemClass m_itemClass;
    TDbList *m_dbList; // not owned
    TDb *m_db;         // not owned
};
