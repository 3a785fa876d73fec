#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class TDatabase;

// Rows of one table deleted by their keys, many keys a statement: work that removes documents one by one
// (the year-end removes hundreds of thousands) gathers their keys and deletes them together, inside the
// unit of work it runs in. The rows deleted are exactly those that `DELETE … WHERE k1 = ? AND … AND kn = ?` of
// each key would delete: keys that share their leading values go into one statement, their last values
// bound as one list; the columns are named so that the last one differs most between the keys.
class TKeyedDeletes
{
public:
    TKeyedDeletes(TDatabase &db, const QString &sqlTable, const QStringList &keyColumns);
    // A key of as many values as there are key columns.
    void Add(const QVariantList &key);
    bool Empty() const { return m_keys.empty(); }
    // Deletes the rows of the keys added and forgets the keys; the number of rows deleted.
    int Run();

private:
    int deleteGroup(const std::vector<size_t> &order, size_t first, size_t end);

    TDatabase &m_db;
    QString m_table;
    QStringList m_columns;
    std::vector<QVariantList> m_keys;
};
