/*
 * Maps a table name to the extra indexes listed for it in a constant array and turns each into a
 * CREATE INDEX statement. SearchIndexesOf does the lookup for both callers below:
 * SearchIndexStatements hands the SQL back to be run elsewhere, while CompleteSearchIndexes
 * compares the expected names with the stored ones and runs what is absent. Name and SQL come from
 * the same two helpers, so the name looked for is the name created.
 */
#include "data/schema/SearchIndexes.h"

#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include <algorithm>

namespace {

struct TSearchIndex
{
    const char *Table; // as TDatabase::TableIdentifier names it
    // Several fields of one index are parted by ';'; their order here becomes the column order of
    // the index.
    const char *Fields;
};

// The agendas whose taken records the VAT return reads by their VAT date, a month or a quarter out of
// many years.
const TSearchIndex kSearchIndexes[] = {
    {"SVFH", "DatumDPH"},    {"SPFH", "DatumDPH"},     {"CPZ", "DatumDPH"},      {"CPOKL", "DatumDPH"},
    {"CPOKLSD", "DatumDPH"}, {"CBANKAP", "DatumDPH"}, {"CINTDOKL", "DatumDPH"}, {"CINTDOKLSD", "DatumDPH"},
};

// "CPZ" with the field DatumDPH gives search$CPZ$DatumDPH. CompleteSearchIndexes knows a stored
// index by this name alone, so with another pattern it would no longer find the existing ones.
QString searchIndexName(const QString &ident, const QStringList &fields)
{
    return QStringLiteral("search$%1$%2").arg(ident, fields.join(QLatin1Char('$')));
}

QString searchIndexStatement(const QString &schema, const QString &ident, const QStringList &fields)
{
    QStringList columns;
    for (const QString &field : fields)
        columns << QuoteIdentifier(field); // in the column's own collation, as the statements compare it
    return QStringLiteral("CREATE INDEX %1.%2 ON %3 (%4)")
        .arg(QuoteIdentifier(schema), QuoteIdentifier(searchIndexName(ident, fields)), QuoteIdentifier(ident),
             columns.join(QLatin1Char(',')));
}

} // namespace

QList<QStringList> SearchIndexesOf(const QString &tableName)
{
    const QString ident = TDatabase::TableIdentifier(tableName);
    QList<QStringList> found;
    // The loop runs through the whole array, so a table may have several rows, each giving its own
    // index.
    for (const TSearchIndex &index : kSearchIndexes)
        if (ident.compare(QLatin1String(index.Table), Qt::CaseInsensitive) == 0)
            found << QString::fromLatin1(index.Fields).split(QLatin1Char(';'));
    return found;
}

QStringList SearchIndexStatements(TDatabase &database, const QString &databaseName, const QString &tableName)
{
    const QList<QStringList> indexes = SearchIndexesOf(tableName);
    if (indexes.isEmpty())
        return {};
    const QString schema = database.SchemaFor(databaseName);
    const QString ident = TDatabase::TableIdentifier(tableName);
    QStringList statements;
    for (const QStringList &fields : indexes)
        statements << searchIndexStatement(schema, ident, fields);
    return statements;
}

bool CompleteSearchIndexes(TDatabase &database, const QString &databaseName, const QString &tableName)
{
    const QList<QStringList> indexes = SearchIndexesOf(tableName);
    if (indexes.isEmpty())
        return false;
    const QString schema = database.SchemaFor(databaseName);
    const QString ident = TDatabase::TableIdentifier(tableName);
    // An index needs its table, so a table not stored yet is passed over without an error.
    if (!database.TableExists(schema, ident))
        return false;
    const QStringList stored = database.IndexNames(schema, ident);
    QStringList statements;
    for (const QStringList &fields : indexes) {
        const QString name = searchIndexName(ident, fields);
        if (std::none_of(stored.begin(), stored.end(),
                         [&](const QString &have) { return have.compare(name, Qt::CaseInsensitive) == 0; }))
            statements << searchIndexStatement(schema, ident, fields);
    }
    if (statements.isEmpty())
        return false;
    database.ExecScript(statements);
    return true;
}
