#include "platform/db/SqliteStatement.h"

#include "platform/db/BoundValue.h"
#include "platform/db/DbErrors.h"
#include "platform/db/ReadSnapshot.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <sqlite3.h>

namespace {
// The folders of the files open on a connection (only those it may not write to, when asked).
QString folderList(sqlite3 *db, bool onlyReadOnly)
{
    QStringList folders;
    for (int i = 0; const char *name = sqlite3_db_name(db, i); ++i) {
        const char *file = sqlite3_db_filename(db, name);
        if (!file || !*file || (onlyReadOnly && sqlite3_db_readonly(db, name) != 1))
            continue;
        const QString folder = QDir::toNativeSeparators(QFileInfo(QString::fromUtf8(file)).absolutePath());
        if (!folders.contains(folder))
            folders << folder;
    }
    if (folders.isEmpty() && onlyReadOnly)
        return folderList(db, false);
    return folders.join(QStringLiteral(", "));
}

// The file of the connection that is damaged. With one file that is the one; else the first that the
// engine's quick check finds fault with, the smallest first so that the answer comes soon. Empty when
// none is found.
QString damagedFile(sqlite3 *db)
{
    QList<std::pair<qint64, QString>> files; // size, schema
    for (int i = 0; const char *name = sqlite3_db_name(db, i); ++i) {
        const char *file = sqlite3_db_filename(db, name);
        if (file && *file)
            files.append({QFileInfo(QString::fromUtf8(file)).size(), QString::fromUtf8(name)});
    }
    std::sort(files.begin(), files.end());
    for (const auto &[size, schema] : std::as_const(files)) {
        const QString file = QString::fromUtf8(sqlite3_db_filename(db, schema.toUtf8().constData()));
        if (files.size() == 1)
            return file;
        sqlite3_stmt *check = nullptr;
        const QByteArray sql = QStringLiteral("PRAGMA \"%1\".quick_check(1)").arg(schema).toUtf8();
        bool sound = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &check, nullptr) == SQLITE_OK &&
                     sqlite3_step(check) == SQLITE_ROW &&
                     qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
        if (!sound)
            return file;
    }
    return QString();
}
// Collects, while a statement is prepared, the tables it writes; anything else than reading and writing
// rows (a change of the schema, a transaction, a pragma) leaves them unknown.
int collectWrittenTables(void *data, int action, const char *table, const char *, const char *schema, const char *)
{
    auto &written = *static_cast<std::optional<std::vector<TWrittenTable>> *>(data);
    switch (action) {
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (written && table && schema) {
            const TWrittenTable one{QString::fromUtf8(schema), QString::fromUtf8(table)};
            if (std::find(written->begin(), written->end(), one) == written->end())
                written->push_back(one);
        }
        break;
    default:
        written.reset();
    }
    return SQLITE_OK;
}

// Whether the text starts as a query does (SELECT, WITH, VALUES, or a pragma asked without setting
// anything, as the tables' and indexes' descriptions are read): only then can it be one that writes
// nothing; a WITH may still lead to a write, which the engine tells after preparing.
bool mayBeQuery(const QByteArray &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && QChar::isSpace(uchar(sql[i])))
        ++i;
    const auto startsWith = [&](const char *word) {
        const qsizetype n = qsizetype(qstrlen(word));
        if (i + n > sql.size() || qstrnicmp(sql.constData() + i, word, n) != 0)
            return false;
        return i + n == sql.size() || !(QChar::isLetterOrNumber(uchar(sql[i + n])) || sql[i + n] == '_');
    };
    return startsWith("SELECT") || startsWith("WITH") || startsWith("VALUES") ||
           (startsWith("PRAGMA") && !sql.contains('='));
}
} // namespace

void throwSqliteError(sqlite3 *db, const QString &statement)
{
    const int code = sqlite3_extended_errcode(db);
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw EDBEngineError(DbErrorCode::KeyViolation, QStringLiteral("Porušení klíče"));
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw EDBEngineError(DbErrorCode::TableInUse,
                             QStringLiteral("Databáze %1 je právě používána").arg(folderList(db, false)));
    switch (code & 0xff) {
    case SQLITE_READONLY:
        throw EDBEngineError(
            DbErrorCode::EngineFailure,
            QStringLiteral("Data ve složce %1 jsou jen pro čtení, změnu nelze uložit.").arg(folderList(db, true)));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        if (const QString file = damagedFile(db); !file.isEmpty())
            throw EDataDamaged(file);
        throw EDBEngineError(
            DbErrorCode::EngineFailure,
            QStringLiteral("Data ve složce %1 jsou poškozena. Obnovte je ze zálohy.").arg(folderList(db, false)));
    default:
        break;
    }
    throw EDBEngineError(DbErrorCode::EngineFailure, EngineFailureText(text, statement));
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql, TReadSnapshot *snapshot)
    : m_db(db)
    , m_snapshot(snapshot)
{
    const QByteArray utf8 = sql.toUtf8();
    m_written.emplace();
    // Setting an authoriser expires every statement prepared on the connection, so each kept one was
    // prepared again at its next run. A query writes nothing and needs no authoriser to tell so.
    if (mayBeQuery(utf8)) {
        const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
        if (rc != SQLITE_OK)
            throwSqliteError(db, sql);
        if (sqlite3_stmt_readonly(m_stmt) != 0 && sqlite3_column_count(m_stmt) > 0) {
            m_reads = true;
            return;
        }
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    sqlite3_set_authorizer(db, collectWrittenTables, &m_written);
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwSqliteError(db, sql);
    // BEGIN, COMMIT, SAVEPOINT, ATTACH and DETACH count as read-only too, but give no rows.
    m_reads = sqlite3_stmt_readonly(m_stmt) != 0 && sqlite3_column_count(m_stmt) > 0;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bind(int index, const QVariant &given)
{
    const QVariant value = BoundValue(given);
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString text = value.toString();
            rc = sqlite3_bind_text16(m_stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        throwSqliteError(m_db);
}

void SqliteStatement::bind(const QString &name, const QVariant &value)
{
    const int index = sqlite3_bind_parameter_index(m_stmt, (QLatin1Char(':') + name).toUtf8().constData());
    if (index > 0)
        bind(index, value);
}

int SqliteStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

QString SqliteStatement::parameterName(int index) const
{
    return QString::fromUtf8(sqlite3_bind_parameter_name(m_stmt, index));
}

bool SqliteStatement::step()
{
    if (m_totalBefore < 0) {
        if (m_snapshot) {
            if (m_reads)
                m_snapshot->beforeRead();
            else
                m_snapshot->beforeChange();
        }
        m_totalBefore = sqlite3_total_changes64(m_db);
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        m_changes = int(sqlite3_total_changes64(m_db) - m_totalBefore);
        return false;
    }
    m_totalBefore = -1;
    sqlite3_reset(m_stmt);
    throwSqliteError(m_db);
}

void SqliteStatement::reset()
{
    m_totalBefore = -1;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

std::optional<std::vector<TWrittenTable>> SqliteStatement::writtenTables() const
{
    return m_written;
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

QString SqliteStatement::columnDeclType(int index) const
{
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, index));
}

QVariant SqliteStatement::column(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT: {
        const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(m_stmt, index));
        return QVariant(QString(reinterpret_cast<const QChar *>(text), sqlite3_column_bytes16(m_stmt, index) / 2));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, index)));
    }
    default:
        return QVariant();
    }
}

TStoredRow SqliteStatement::storedRow(int first, TStoredRowBlocks &blocks) const
{
    return TStoredRow::fromColumns(std::max(0, columnCount() - first), blocks, [&](int i) {
        const int index = first + i;
        TStoredRow::Column c;
        switch (sqlite3_column_type(m_stmt, index)) {
        case SQLITE_INTEGER:
            c.type = TStoredRow::Column::Integer;
            c.integer = sqlite3_column_int64(m_stmt, index);
            break;
        case SQLITE_FLOAT:
            c.type = TStoredRow::Column::Real;
            c.real = sqlite3_column_double(m_stmt, index);
            break;
        case SQLITE_TEXT:
            c.type = TStoredRow::Column::Text;
            c.bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
            c.size = sqlite3_column_bytes(m_stmt, index);
            break;
        case SQLITE_BLOB:
            c.type = TStoredRow::Column::Blob;
            c.bytes = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
            c.size = sqlite3_column_bytes(m_stmt, index);
            break;
        default:
            break;
        }
        return c;
    });
}

qint64 SqliteStatement::columnInt64(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}

bool SqliteStatement::readOnly() const
{
    return sqlite3_stmt_readonly(m_stmt) != 0;
}

int SqliteStatement::changes() const
{
    return m_changes;
}

qint64 SqliteStatement::insertedRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}
