#include "tests/support/CompanyTemplates.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/ServerConnectionPool.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QDirIterator>
#include <QStringList>
#include <QVariant>

#include <set>
#include <stdexcept>

void LeaveOutCompanyTemplates(const QString &root, const QString &database)
{
    const QString connection = TestServer::ConnectionTo(database);
    // The schemas are named from the data files' places under the root: the engine names them.
    std::set<QString> schemas;
    QDirIterator files(QDir(root).filePath(QStringLiteral("DATAPRG/OBRAZY/UC")),
                       {TDatabase::fileName(), TDatabase::CompanyFileName()}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const auto db = TDatabase::OpenDataFile(files.next(), root, connection);
        schemas.insert(TDatabaseEngine::serverSchemaOf(*db));
    }
    if (schemas.empty())
        throw std::runtime_error("no company templates found under " + root.toStdString());
    ServerConnectionPool::CloseIdle();
    ServerConnection server(connection);
    QStringList names;
    for (const QString &schema : schemas)
        names << schema;
    // Each table stays, as one with no storage of its own and no indexes whose only part is a foreign
    // table of a file that is not there: listing the templates finds every table, and reading one fails,
    // naming it, rather than a company being made of empty templates.
    server.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS file_fdw"));
    server.exec(QStringLiteral("CREATE SERVER tovrel_left_out FOREIGN DATA WRAPPER file_fdw"));
    server.exec(QStringLiteral(
        "CREATE FUNCTION pg_temp.leave_out(schemas text[]) RETURNS void LANGUAGE plpgsql AS $f$ "
        "DECLARE t record; first text; BEGIN "
        "FOR t IN SELECT c.oid, n.nspname, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind = 'r' AND n.nspname = ANY(schemas) LOOP "
        "SELECT a.attname INTO first FROM pg_attribute a WHERE a.attrelid = t.oid AND a.attnum > 0 "
        "AND NOT a.attisdropped ORDER BY a.attnum LIMIT 1; "
        "EXECUTE format('ALTER TABLE %I.%I RENAME TO %I', t.nspname, t.relname, t.relname || '$kept'); "
        "EXECUTE format('CREATE TABLE %I.%I (LIKE %I.%I) PARTITION BY LIST ((%I IS NULL))', t.nspname, t.relname, "
        "t.nspname, t.relname || '$kept', first); "
        "EXECUTE format('CREATE FOREIGN TABLE %I.%I PARTITION OF %I.%I DEFAULT SERVER tovrel_left_out "
        "OPTIONS (filename %L)', t.nspname, t.relname || '$left_out', t.nspname, t.relname, "
        "format('/the company template table %s.%s is left out of this test''s database', t.nspname, t.relname)); "
        "EXECUTE format('DROP TABLE %I.%I', t.nspname, t.relname || '$kept'); "
        "END LOOP; END $f$"));
    server.exec(QStringLiteral("SELECT pg_temp.leave_out($1::text[])"), {QVariant(ServerArrayLiteral(names))});
}
