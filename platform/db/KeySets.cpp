#include "platform/db/KeySets.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/StatementWatch.h"
#include "platform/db/TDatabase.h"

#include <QCryptographicHash>

std::optional<QString> TemporaryKeySet(TDatabase &db, const QStringList &values)
{
    if (db.OnServer() || db.InTransaction())
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &value : values) {
        hash.addData(value.toUtf8());
        hash.addData(QByteArrayView("\x1f", 1));
    }
    const QString table = QStringLiteral("tovrel_keys_") + QString::fromLatin1(hash.result().toHex().left(20));
    const QString query = QStringLiteral("SELECT k FROM temp.%1").arg(table);
    sqlite3 *engine = EngineHandle(db);
    {
        SqliteStatement exists(engine, QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE name = ?1"));
        exists.bind(1, table);
        if (exists.step())
            return query;
    }
    // A table of the temporary store, written outside the read snapshot so that no end of it takes the
    // table back, in one transaction of its own.
    TDatabaseEngine::endReadSnapshot(db);
    const auto exec = [engine](const QString &sql) {
        return sqlite3_exec(engine, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!exec(QStringLiteral("BEGIN")))
        return std::nullopt;
    bool written = exec(QStringLiteral("CREATE TEMP TABLE %1 (k TEXT PRIMARY KEY) WITHOUT ROWID").arg(table));
    try {
        SqliteStatement fill(engine, QStringLiteral("INSERT OR IGNORE INTO temp.%1 (k) VALUES (?1)").arg(table));
        for (qsizetype i = 0; written && i < values.size(); ++i) {
            fill.bind(1, values.at(i));
            fill.step();
            fill.reset();
            TStatementWatch::Tick(); // a million values take seconds to write
        }
    } catch (const EDatabaseError &) {
        // The user's stop ends the selection; any other failure leaves the values to the statement's list.
        if (TStatementWatch::StopAsked()) {
            exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        written = false;
    }
    if (!written || !exec(QStringLiteral("COMMIT"))) {
        exec(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    }
    return query;
}
