#include "data/bo/TIdList.h"

#include "platform/sys/Exception.h"

#include <algorithm>

int TIdList::Add(int id)
{
    if (!m_sorted) {
        m_ids.append(id);
        return Count() - 1;
    }
    int index = 0;
    if (Find(id, index)) {
        if (Duplicates == dupIgnore)
            return index;
        if (Duplicates == dupError)
            throw Exception(QStringLiteral("Duplicitní ID v seznamu není povoleno"));
    }
    m_ids.insert(index, id);
    return index;
}

bool TIdList::Find(int id, int &index) const
{
    const auto it = std::lower_bound(m_ids.cbegin(), m_ids.cend(), id);
    index = int(it - m_ids.cbegin());
    return it != m_ids.cend() && *it == id;
}

int TIdList::IndexOf(int id) const
{
    if (m_sorted) {
        int index = 0;
        return Find(id, index) ? index : -1;
    }
    return int(m_ids.indexOf(id));
}

void TIdList::SetSorted(bool value)
{
    if (value && !m_sorted)
        std::sort(m_ids.begin(), m_ids.end());
    m_sorted = value;
}
