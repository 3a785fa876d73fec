#include "lib/util/KeyedDeletes.h"

#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <algorithm>
#include <numeric>

namespace {

// The lists of last values come in a few lengths, so that a handful of statements is prepared and kept
// however many keys there are; a shorter list repeats its last value.
constexpr int ListLengths[] = {1, 8, 64, 512};

// The same bound value: a null and an empty text, or a number and its text, are not.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

// The leading values of a key as a text that sorts equal values together.
QString leadingText(const QVariantList &key, qsizetype leading)
{
    QString text;
    for (qsizetype i = 0; i < leading; ++i) {
        const QVariant &v = key[i];
        if (v.isNull()) {
            text += QStringLiteral("-;");
            continue;
        }
        const QString value = v.toString();
        text += QStringLiteral("%1:%2:").arg(v.typeId()).arg(value.size()) + value;
    }
    return text;
}

} // namespace

TKeyedDeletes::TKeyedDeletes(TDatabase &db, const QString &sqlTable, const QStringList &keyColumns)
    : m_db(db)
    , m_table(sqlTable)
    , m_columns(keyColumns)
{
    if (m_columns.isEmpty())
        throw Exception(QStringLiteral("Tabulka %1 nemá klíč pro mazání záznamů.").arg(m_table));
}

void TKeyedDeletes::Add(const QVariantList &key)
{
    if (key.size() != m_columns.size())
        throw Exception(QStringLiteral("Klíč záznamu tabulky %1 nemá %2 hodnot.").arg(m_table).arg(m_columns.size()));
    m_keys.push_back(key);
}

int TKeyedDeletes::Run()
{
    const qsizetype leading = m_columns.size() - 1;
    // The keys of equal leading values together, each group in the order added.
    std::vector<QString> texts;
    texts.reserve(m_keys.size());
    for (const QVariantList &key : m_keys)
        texts.push_back(leadingText(key, leading));
    std::vector<size_t> order(m_keys.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return texts[a] < texts[b]; });
    int deleted = 0;
    for (size_t first = 0; first < order.size();) {
        const QVariantList &head = m_keys[order[first]];
        size_t end = first + 1;
        while (end < order.size() && std::equal(head.begin(), head.begin() + leading,
                                                m_keys[order[end]].begin(), sameValue))
            ++end;
        deleted += deleteGroup(order, first, end);
        first = end;
    }
    m_keys.clear();
    return deleted;
}

// The keys order[first, end), equal on their leading values, a list of their last values a statement.
int TKeyedDeletes::deleteGroup(const std::vector<size_t> &order, size_t first, size_t end)
{
    const qsizetype leading = m_columns.size() - 1;
    QString where;
    for (qsizetype i = 0; i < leading; ++i)
        where += QStringLiteral("%1 = ? AND ").arg(m_columns[i]);
    int deleted = 0;
    for (size_t from = first; from < end;) {
        const size_t left = end - from;
        const int *fits = std::find_if(std::begin(ListLengths), std::end(ListLengths),
                                       [&](int n) { return size_t(n) >= left; });
        const int length = fits == std::end(ListLengths) ? std::end(ListLengths)[-1] : *fits;
        const size_t taken = std::min(left, size_t(length));
        QVariantList params = m_keys[order[first]].mid(0, leading);
        QStringList marks;
        for (int i = 0; i < length; ++i) {
            params << m_keys[order[from + std::min(size_t(i), taken - 1)]].at(leading);
            marks << QStringLiteral("?");
        }
        deleted += m_db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2%3 IN (%4)")
                                    .arg(m_table, where, m_columns[leading], marks.join(QLatin1Char(','))),
                                params);
        from += taken;
    }
    return deleted;
}
