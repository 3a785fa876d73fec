#include "platform/db/ServerTableCheck.h"

#include "platform/db/ServerConnection.h"
#include "platform/db/SqlQuoting.h"
#include "platform/sys/Exception.h"

namespace {

// The schema the checker's functions live in; empty when it is not installed.
QString checkerSchema(ServerConnection &server)
{
    const auto rows = server.query(QStringLiteral("SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = "
                                                  "e.extnamespace WHERE e.extname = 'amcheck'"));
    return rows.empty() ? QString() : rows.front().value(0).toString();
}

QStringList checkWithChecker(ServerConnection &server, const QString &checker, const QString &relation,
                             const QString &schema, const QString &stored)
{
    QStringList findings;
    const QString functions = QuoteIdentifier(checker);
    for (const QVariantList &row :
         server.query(QStringLiteral("SELECT blkno, offnum, msg FROM %1.verify_heapam($1::regclass)").arg(functions),
                      {relation}))
        findings << QStringLiteral("blok %1, záznam %2: %3")
                        .arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString());
    const auto indexes = server.query(
        QStringLiteral("SELECT quote_ident(n.nspname) || '.' || quote_ident(i.relname), i.relname "
                       "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
                       "JOIN pg_namespace n ON n.oid = t.relnamespace JOIN pg_am a ON a.oid = i.relam "
                       "WHERE n.nspname = $1 AND t.relname = $2 AND a.amname = 'btree' ORDER BY i.oid"),
        {schema, stored});
    for (const QVariantList &index : indexes) {
        try {
            server.query(QStringLiteral("SELECT %1.bt_index_check($1::regclass, true)").arg(functions),
                         {index.value(0)});
        } catch (const Exception &e) {
            findings << QStringLiteral("index %1: %2").arg(index.value(1).toString(), e.Message());
        }
    }
    return findings;
}

} // namespace

QStringList CheckServerTable(ServerConnection &server, const QString &schema, const QString &table)
{
    const auto found =
        server.query(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = $1 AND upper(tablename) = $2"),
                     {schema, table.toUpper()});
    if (found.empty())
        return {QStringLiteral("Tabulka %1 neexistuje").arg(table)};
    const QString stored = found.front().value(0).toString();
    const QString relation = QuoteIdentifier(schema) + QLatin1Char('.') + QuoteIdentifier(stored);
    try {
        if (const QString checker = checkerSchema(server); !checker.isEmpty())
            return checkWithChecker(server, checker, relation, schema, stored);
        // Turning every row into text reads each of its values from its page.
        server.query(QStringLiteral("SELECT count(*) FROM %1 AS r WHERE (r.*)::text IS NOT NULL").arg(relation));
    } catch (const Exception &e) {
        return {e.Message()};
    }
    return {};
}
