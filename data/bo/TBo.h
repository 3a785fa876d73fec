#pragma once

#include <memory>

class TDb;

// A business object: one record's values as plain fields, loaded, saved and deleted through its
// data-access object. Id 0 means not stored yet.
class TBo
{
public:
    explicit TBo(TDb *db)
        : m_db(db)
    {}
    virtual ~TBo();
    TBo(const TBo &) = delete;
    TBo &operator=(const TBo &) = delete;

    // A plain TBo on the same data-access object, given this object through Assign.
    virtual std::unique_ptr<TBo> Clone() const;
    virtual void Assign(const TBo &source) { m_id = source.m_id; }
    virtual bool SameAs(const TBo &other) const { return other.m_id == m_id; }
    // Stores the object and answers its id, -1 when the store failed.
    virtual int Save() { return -1; }
    virtual void Load() {}
    virtual void Delete();

    int Id() const { return m_id; }
    void SetId(int id) { m_id = id; }
    bool IsStored() const { return m_id > 0; }
    TDb *Db() const { return m_db; }

private:
    int m_id = 0;
    TDb *m_db; // not owned
};
