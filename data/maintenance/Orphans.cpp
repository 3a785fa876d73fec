#include "data/maintenance/Orphans.h"

#include "data/maintenance/TableRepair.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"

#include <QHash>

#include <cmath>

#include <optional>

namespace {

QString invalidRelation(const TMasterDetailRelation &r)
{
    return QStringLiteral("Chybný soubor %1 pro podřízenou tabulku %2: \rNadřízená tabulka=%3\rPole nadřízené=%4\rPole podřízené=%5")
        .arg(QStringLiteral("OCHECK.INI"), r.Detail, r.Master, r.MasterFields.join(u';'), r.DetailFields.join(u';'));
}

QStringList storedFields(TDatabase &db, const QString &table)
{
    TTable t(&db);
    t.SetTableName(table);
    t.UpdateFieldDefs();
    QStringList names;
    for (const TFieldDef &def : t.FieldDefs().list())
        names << def.Name;
    return names;
}

bool containsAll(const QStringList &fields, const QStringList &wanted)
{
    for (const QString &name : wanted)
        if (!fields.contains(name, Qt::CaseInsensitive))
            return false;
    return true;
}

struct OrphanRow
{
    QVariantList key;
    QVariantMap row;
};

QString keyText(const QStringList &fields, const QVariantList &key)
{
    QStringList parts;
    for (int i = 0; i < fields.size(); ++i)
        parts << QStringLiteral("%1=%2").arg(fields.at(i), key.value(i).toString());
    return parts.join(QStringLiteral(", "));
}

class Search
{
public:
    Search(TDatabase &db, const QString &detail, const QStringList &keyFields)
        : m_db(db)
        , m_detail(detail)
        , m_keyFields(keyFields)
    {}

    // Rows no master row matches.
    void missingMaster(const TMasterDetailRelation &r)
    {
        QStringList match;
        for (int i = 0; i < r.MasterFields.size(); ++i)
            match << QStringLiteral("m.%1 = d.%2")
                         .arg(QuoteIdentifier(r.MasterFields.at(i)), QuoteIdentifier(r.DetailFields.at(i)));
        collect(QStringLiteral("SELECT d.* FROM %1 d WHERE NOT EXISTS (SELECT 1 FROM %2 m WHERE %3)")
                    .arg(table(m_detail), table(r.Master), match.join(QStringLiteral(" AND "))),
                {});
    }

    // Rows whose master row is itself an orphan left in place.
    void pendingMaster(const TMasterDetailRelation &r, const TPendingOrphans &pending)
    {
        QStringList match;
        for (const QString &field : r.DetailFields)
            match << QStringLiteral("%1 = ?").arg(QuoteIdentifier(field));
        const QString sql =
            QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table(m_detail), match.join(QStringLiteral(" AND ")));
        for (const TPendingOrphans::Entry *entry : pending.OfTable(r.Master)) {
            QVariantList values;
            for (const QString &field : r.MasterFields)
                values << entry->Row.value(field.toUpper());
            collect(sql, values);
        }
    }

    const QList<OrphanRow> &rows() const { return m_rows; }

private:
    static QString table(const QString &name) { return QuoteIdentifier(TDatabase::TableIdentifier(name)); }

    void collect(const QString &sql, const QVariantList &values)
    {
        TSqlStatement st(m_db, sql);
        st.bindAll(values);
        while (st.step()) {
            OrphanRow orphan;
            for (int i = 0; i < st.columnCount(); ++i)
                orphan.row.insert(st.columnName(i).toUpper(), st.column(i));
            for (const QString &field : m_keyFields)
                orphan.key << orphan.row.value(field.toUpper());
            const QString id = keyText(m_keyFields, orphan.key);
            if (!m_seen.contains(id)) {
                m_seen.insert(id, true);
                m_rows << orphan;
            }
        }
    }

    TDatabase &m_db;
    QString m_detail;
    QStringList m_keyFields;
    QList<OrphanRow> m_rows;
    QHash<QString, bool> m_seen;
};

} // namespace

const TPendingOrphans::Entry *TPendingOrphans::Find(const QString &table, const QVariantList &key) const
{
    const QString name = table.toUpper();
    for (const Entry &entry : m_entries)
        if (entry.Table == name && entry.Key == key)
            return &entry;
    return nullptr;
}

void TPendingOrphans::Add(const QString &table, const QVariantList &key, const QVariantMap &row, int pass)
{
    for (Entry &entry : m_entries)
        if (entry.Table == table.toUpper() && entry.Key == key) {
            entry.Pass = pass;
            return;
        }
    m_entries << Entry{table.toUpper(), row, key, pass};
}

QList<const TPendingOrphans::Entry *> TPendingOrphans::OfTable(const QString &table) const
{
    QList<const Entry *> found;
    const QString name = TDatabase::TableIdentifier(table);
    for (const Entry &entry : m_entries)
        if (entry.Table == name)
            found << &entry;
    return found;
}

TOrphanSearch FindOrphans(TDatabase &db, const QList<TMasterDetailRelation> &relations, bool remove,
                          TPendingOrphans &pending, int pass, const std::function<void()> &beforeRemoval,
                          const std::function<bool(int percent)> &progress)
{
    TOrphanSearch result;
    if (relations.isEmpty())
        return result;
    const QString detail = TDatabase::TableIdentifier(relations.first().Detail);
    TTable detailTable(&db);
    detailTable.SetTableName(detail);
    detailTable.UpdateIndexDefs();
    const TIndexDef *primary = detailTable.IndexDefs().Primary();
    if (!primary)
        throw Exception(QStringLiteral("Hledání a odstranění osiřelých záznamů potřebuje primární index (tabulka %1).").arg(detail));
    const QStringList keyFields = primary->FieldList();
    const QStringList detailFields = storedFields(db, detail);

    Search search(db, detail, keyFields);
    for (const TMasterDetailRelation &r : relations) {
        if (r.MasterFields.isEmpty() || r.MasterFields.size() != r.DetailFields.size() ||
            !db.TableExists(QStringLiteral("main"), r.Master) || !containsAll(detailFields, r.DetailFields) ||
            !containsAll(storedFields(db, r.Master), r.MasterFields))
            throw Exception(invalidRelation(r));
        search.missingMaster(r);
        search.pendingMaster(r, pending);
    }

    QStringList match;
    for (const QString &field : keyFields)
        match << QStringLiteral("%1 = ?").arg(QuoteIdentifier(field));
    const QList<OrphanRow> &rows = search.rows();
    if (remove && !rows.isEmpty() && beforeRemoval)
        beforeRemoval();
    // Only a removal writes: its unit joins the caller's.
    std::optional<TUnitOfWork> unit;
    if (remove)
        unit.emplace(db);
    {
        TSqlStatement erase(db, QStringLiteral("DELETE FROM %1 WHERE %2")
                                    .arg(QuoteIdentifier(detail), match.join(QStringLiteral(" AND "))));
        for (int i = 0; i < rows.size(); ++i) {
            if (progress && !progress(int(std::lround((i + 1) * 100.0 / double(rows.size())))))
                throw ERepairStopped();
            const OrphanRow &orphan = rows.at(i);
            const TPendingOrphans::Entry *known = pending.Find(detail, orphan.key);
            if (known && known->Pass == pass)
                continue;
            ++result.Found;
            if (remove) {
                erase.bindAll(orphan.key);
                erase.step();
                const bool deleted = erase.changes() > 0;
                erase.reset();
                if (deleted) {
                    ++result.Deleted;
                    result.DeletedKeys << keyText(keyFields, orphan.key);
                    continue;
                }
            }
            pending.Add(detail, orphan.key, orphan.row, pass);
        }
        if (unit)
            unit->Commit();
    }
    if (remove && result.Deleted > 0)
        db.AnyTableChanged();
    return result;
}
