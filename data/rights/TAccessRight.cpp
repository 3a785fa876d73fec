/*
 * Holds single rights and lists of them. Add keeps the right in m_owned and its pointer in
 * m_items; Append keeps only the pointer, so that right must outlive the list. Lookup and
 * iteration go through m_items and treat both alike.
 */
#include "data/rights/TAccessRight.h"

#include <algorithm>

TAccessRight::TAccessRight(int id, QString caption, int imageIndex, QString hint)
    : Caption(std::move(caption))
    , Id(id)
    , ImageIndex(imageIndex)
    , Hint(std::move(hint))
{}

QString TAccessRight::GetPlainCaption() const
{
    // remove() edits in place, so it works on a copy and Caption keeps its accelerator.
    QString plain = Caption;
    return plain.remove(QLatin1Char('&'));
}

void TAccessRights::Add(int id, const QString &caption, int imageIndex, const QString &hint)
{
    m_owned.push_back(std::make_unique<TAccessRight>(id, caption, imageIndex, hint));
    m_items.push_back(m_owned.back().get());
}

void TAccessRights::Append(const TAccessRight *right)
{
    m_items.push_back(right);
}

const TAccessRight *TAccessRights::FindById(int id) const
{
    // With duplicate ids the one added first wins.
    const auto it =
        std::find_if(m_items.begin(), m_items.end(), [id](const TAccessRight *right) { return right->Id == id; });
    return it == m_items.end() ? nullptr : *it;
}
