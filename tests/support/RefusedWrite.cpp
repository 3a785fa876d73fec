#include "tests/support/RefusedWrite.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include <stdexcept>

namespace {
const char *eventOf(RefusedWrite::Kind kind)
{
    switch (kind) {
    case RefusedWrite::Kind::Insert:
        return "INSERT";
    case RefusedWrite::Kind::Update:
        return "UPDATE";
    case RefusedWrite::Kind::Delete:
        break;
    }
    return "DELETE";
}

int &refusalsMade()
{
    static int made = 0;
    return made;
}
} // namespace

RefusedWrite::RefusedWrite(TDatabase &db, const QString &table, Kind kind, const Only &only)
    : m_db(db)
    , m_name(QStringLiteral("refused_write_%1").arg(++refusalsMade()))
{
    QString event = QString::fromLatin1(eventOf(kind));
    const QString row = kind == Kind::Delete || only.oldRow ? QStringLiteral("OLD") : QStringLiteral("NEW");
    ServerConnection *server = TDatabaseEngine::serverOf(db);
    if (!server) {
        // A trigger's text takes no bound value: the compared text goes in as a quoted literal, and the row's
        // value is made text for it, as a trigger's OLD and NEW carry no column affinity. A table of
        // a file the connection knows (its own or one attached under an alias) gets a trigger in that file,
        // which every connection meets; any other gets one of this connection only.
        QString schema;
        for (const QString &alias : QStringList{QStringLiteral("main")} + db.Aliases())
            if (schema.isEmpty() && db.TableExists(alias, table))
                schema = alias;
        const bool own = !schema.isEmpty();
        if (!only.updateOf.isEmpty())
            event += QStringLiteral(" OF ") + QuoteIdentifier(only.updateOf);
        const QString when = only.column.isEmpty() ? QString()
                                                   : QStringLiteral(" WHEN CAST(%1.%2 AS TEXT) = %3")
                                                         .arg(row, QuoteIdentifier(only.column), QuoteLiteral(only.equals));
        if (own)
            m_name = QuoteIdentifier(schema) + QLatin1Char('.') + m_name;
        db.ExecSQL(QStringLiteral("CREATE %1TRIGGER %2 BEFORE %3 ON %4%5 BEGIN SELECT RAISE(ABORT, 'zamčeno'); END")
                       .arg(own ? QString() : QStringLiteral("TEMP "), m_name, event, QuoteIdentifier(table), when));
        return;
    }
    // On the server the table is the first of its name on the connection's search path, and its names are
    // in their stored case. The declarations cannot run inside the reads' shared transaction.
    TDatabaseEngine::endReadSnapshot(db);
    const auto found = server->query(
        QStringLiteral("SELECT n.nspname, c.relname, c.oid::bigint FROM pg_class c JOIN pg_namespace n ON n.oid = "
                       "c.relnamespace WHERE upper(c.relname) = upper($1) AND c.relkind IN ('r', 'p') AND n.nspname = "
                       "ANY (current_schemas(false)) ORDER BY array_position(current_schemas(false), n.nspname) LIMIT 1"),
        {table});
    if (found.empty())
        throw std::runtime_error("no table to refuse writes to: " + table.toStdString());
    const auto storedColumn = [&](const QString &column) {
        const auto columns = server->query(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = "
                                                          "$1::bigint::oid AND lower(attname) = lower($2) AND attnum > 0"),
                                           {found.front().at(2), column});
        if (columns.empty())
            throw std::runtime_error("no column to refuse writes by: " + column.toStdString());
        return QuoteIdentifier(columns.front().at(0).toString());
    };
    const QString schema = QuoteIdentifier(found.front().at(0).toString());
    const QString stored = QuoteIdentifier(found.front().at(1).toString());
    if (!only.updateOf.isEmpty())
        event += QStringLiteral(" OF ") + storedColumn(only.updateOf);
    const QString when = only.column.isEmpty()
                             ? QString()
                             : QStringLiteral(" WHEN (%1.%2 = %3)").arg(row, storedColumn(only.column), QuoteLiteral(only.equals));
    const QString function = schema + QLatin1Char('.') + QuoteIdentifier(m_name);
    server->exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                "'BEGIN RAISE EXCEPTION ''zamčeno''; END'")
                     .arg(function));
    server->exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3.%4 FOR EACH ROW%5 EXECUTE FUNCTION %6()")
                     .arg(QuoteIdentifier(m_name), event, schema, stored, when, function));
    m_drop = QStringLiteral("DROP FUNCTION %1() CASCADE").arg(function);
}

RefusedWrite::~RefusedWrite()
{
    try {
        if (ServerConnection *server = TDatabaseEngine::serverOf(m_db)) {
            TDatabaseEngine::endReadSnapshot(m_db);
            server->exec(m_drop);
        }
        else
            m_db.ExecSQL(QStringLiteral("DROP TRIGGER %1").arg(m_name));
    } catch (const std::exception &) {
        // the database goes with the test
    }
}
