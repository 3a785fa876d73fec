#pragma once

#include <QList>

// A list of record ids, sorted ascending from creation, so that a look-up is a binary search.
class TIdList
{
public:
    enum TDuplicates
    {
        dupIgnore,
        dupAccept,
        dupError
    };

    TDuplicates Duplicates = dupIgnore;

    // The position of the id; a sorted list inserts it in order (see Duplicates).
    int Add(int id);
    int Get(int index) const { return m_ids.at(index); }
    int Count() const { return int(m_ids.size()); }
    int IndexOf(int id) const;
    // On a sorted list: the position of the first equal id and true, or the insertion position and false.
    bool Find(int id, int &index) const;
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);
    void Clear() { m_ids.clear(); }
    void Delete(int index) { m_ids.removeAt(index); }
    const QList<int> &Ids() const { return m_ids; }

private:
    QList<int> m_ids;
    bool m_sorted = true;
};
