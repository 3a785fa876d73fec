/*
 * Runs one prepared INSERT per row for a chosen list of an open table's fields, without going
 * through the table's edit and post. The constructor checks the table and the fields and keeps
 * them in the order of the parameter marks; Append converts, binds, executes and then announces
 * the change under the key made at construction. The table is held by reference and its fields by
 * pointer, so both must outlive this object.
 */
#include "platform/db/TTableAppender.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TField.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

TTableAppender::TTableAppender(TTable &table, const QStringList &fields)
    : m_table(table)
{
    TDatabase *db = table.Database();
    if (!db || !table.Active())
        throw EDatabaseError(QStringLiteral("Tabulka %1 není otevřena").arg(table.TableName()));
    if (!table.CanModify())
        throw EDatabaseError(QStringLiteral("Datovou sadu nelze měnit"));
    QStringList names;
    for (const QString &name : fields) {
        const TField *f = table.FieldByName(name);
        if (f->FieldKind() != fkData || f->FieldNo() <= 0)
            throw EDatabaseError(QStringLiteral("Pole '%1' není uloženo v tabulce %2").arg(name, table.TableName()));
        if (f->ReadOnly())
            throw EDatabaseError(QStringLiteral("Pole '%1' nelze měnit").arg(f->DisplayName()));
        m_fields << f;
        names << QuoteIdentifier(f->FieldName());
    }
    const QString schema = db->SchemaFor(table.DatabaseName());
    const QString ident = TDatabase::TableIdentifier(table.TableName());
    m_tableKey = TDatabase::TableKey(schema, ident);
    // One mark for each name, so three fields give "?,?,?".
    const QStringList marks(names.size(), QStringLiteral("?"));
    m_insert = PrepareStatement(*db, QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                                         .arg(QuoteIdentifier(schema), QuoteIdentifier(ident),
                                              names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
}

TTableAppender::~TTableAppender() = default;

void TTableAppender::Append(const QVariantList &values)
{
    if (values.size() != m_fields.size())
        throw EDatabaseError(QStringLiteral("Řádek tabulky %1 má %2 hodnot místo %3")
                                 .arg(m_table.TableName())
                                 .arg(values.size())
                                 .arg(m_fields.size()));
    // Marks count from 1 and fields from 0. Every mark is bound anew for each row, so nothing of
    // the row before carries over.
    for (int i = 0; i < m_fields.size(); ++i)
        m_insert->bind(i + 1, m_fields[i]->toStorage(values[i]));
    // After a failed row the statement is reset for the next Append and the caller gets the same
    // exception; TableChanged is then not reached.
    try {
        m_insert->exec();
    } catch (...) {
        m_insert->reset();
        throw;
    }
    // The table's cursors read the order again when they next move.
    m_table.Database()->TableChanged(m_tableKey);
}
