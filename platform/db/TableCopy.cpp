/*
 * Reads whole tables by SQL to tally their content, to list the statements that make them and to
 * copy them into another database. A copy takes the source's definition, runs it in the target and
 * then streams the rows from one SELECT into one INSERT, all in one transaction of the target. The
 * definition comes from SQLite's catalog for local data, or is put together from the server's
 * catalog. Table names are first resolved to their stored spelling, which the later quoted names
 * and catalog lookups rely on.
 */
#include "platform/db/TableCopy.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

// The engine keeps ownership. CopyTable tests the pointer for null; serverChecks and
// serverPrimaryKey use it untested, because TableDefinition reaches them only when OnServer() is
// true.
ServerConnection *TDatabaseEngine::serverOf(const TDatabase &database)
{
    return database.m_engine->server.get();
}


namespace {

// In rows: the progress callback runs after row 500, 1000 and so on, so a table of 499 rows never
// calls it.
constexpr qint64 ReportEvery = 500;

const QString Main = QStringLiteral("main");

// The table's name as stored in the database's own folder; empty when there is none.
QString storedName(TDatabase &db, const QString &table)
{
    // The comparison ignores case, but the spelling returned is the stored one.
    const QString ident = TDatabase::TableIdentifier(table);
    for (const QString &name : db.TableNames(Main))
        if (name.compare(ident, Qt::CaseInsensitive) == 0)
            return name;
    return QString();
}

QString requireTable(TDatabase &db, const QString &table)
{
    const QString name = storedName(db, table);
    if (name.isEmpty())
        throw EDatabaseError(QStringLiteral("Tabulka %1 neexistuje").arg(TDatabase::TableIdentifier(table)));
    return name;
}

// A value as the digest reads it: integral numbers as integers, so that a REAL column holding 3 and a
// double precision column holding 3.0 agree.
QByteArray canonical(const QVariant &value)
{
    // The leading letter keeps kinds apart: the number 3 gives "i3" and the text "3" gives "t3".
    if (value.isNull())
        return QByteArrayLiteral("n");
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QByteArrayLiteral("b") + value.toByteArray().toHex();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Below 9.0e15 a double holds whole numbers exactly, so the cast loses nothing: 3.0 gives
        // "i3" and 2.5 gives "r2.5". The 17 digits used for the rest are enough to tell any two
        // doubles apart.
        if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return QByteArrayLiteral("i") + QByteArray::number(qint64(d));
        return QByteArrayLiteral("r") + QByteArray::number(d, 'g', 17);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QByteArrayLiteral("i") + QByteArray::number(value.toLongLong());
    default: {
        const QString text = value.toString();
        // An empty text counts as null, so a column that stores '' agrees with one that stores
        // NULL.
        return text.isEmpty() ? QByteArrayLiteral("n") : QByteArrayLiteral("t") + text.toUtf8();
    }
    }
}

// SQLite keeps the statements the table and its indexes were made with.
QStringList localDefinition(TDatabase &db, const QString &name)
{
    // The term type = 'index' is 0 for the table and 1 for its indexes, so the table is made
    // before them. Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL and are
    // left out; they come back with the table's own statement.
    SqliteStatement st(EngineHandle(db), QStringLiteral("SELECT sql FROM main.sqlite_master WHERE tbl_name = ? "
                                                        "AND sql IS NOT NULL ORDER BY type = 'index', rowid"));
    st.bind(1, name);
    QStringList statements;
    while (st.step())
        statements << st.column(0).toString();
    return statements;
}

// A literal default stays as it is; anything else goes in parentheses, as both engines want it.
QString defaultClause(const QString &literal)
{
    // 'abc', -1.5 and NULL pass unchanged, and a doubled quote may stand inside a text;
    // CURRENT_TIMESTAMP becomes (CURRENT_TIMESTAMP).
    static const QRegularExpression plain(QStringLiteral("^('([^']|'')*'|[-+]?[0-9]+(\\.[0-9]+)?|NULL)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return plain.match(literal).hasMatch() ? literal : QStringLiteral("(") + literal + QLatin1Char(')');
}

// The server writes its checks with casts SQLite does not know ("(0)::double precision").
QString withoutCasts(QString check)
{
    // Covers quoted type names, types of several words, a length and an array mark: 'A'::character
    // varying(10) becomes 'A'.
    static const QRegularExpression cast(
        QStringLiteral("::(\"([^\"]|\"\")*\"|[A-Za-z_][A-Za-z_0-9]*( (precision|varying|without time zone|with "
                       "time zone))?)(\\([0-9, ]+\\))?(\\[\\])?"));
    return check.remove(cast);
}

// Each result is a whole CHECK (...) clause, ready to stand among the columns of a CREATE TABLE.
// The constraints' names are not kept.
QStringList serverChecks(TDatabase &db, const QString &name)
{
    QStringList checks;
    for (const QVariantList &row : TDatabaseEngine::serverOf(db)->query(
             QStringLiteral("SELECT pg_get_constraintdef(c.oid) FROM pg_constraint c "
                            "JOIN pg_class t ON t.oid = c.conrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                            "WHERE n.nspname = $1 AND t.relname = $2 AND c.contype = 'c' ORDER BY c.oid"),
             {TDatabaseEngine::serverSchemaOf(db), name}))
        checks << withoutCasts(row[0].toString());
    return checks;
}

// The engines' default order, which the server cannot even name for a column that is not text.
bool isBinary(const QString &collation)
{
    return collation.isEmpty() || collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0;
}

// The ordinality keeps the order of the key, not that of the table: a key over b, a comes back as
// b, a even when a is declared first. The names are already quoted for joining.
QStringList serverPrimaryKey(TDatabase &db, const QString &name)
{
    QStringList columns;
    for (const QVariantList &row : TDatabaseEngine::serverOf(db)->query(
             QStringLiteral("SELECT a.attname FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid "
                            "JOIN pg_namespace n ON n.oid = t.relnamespace "
                            "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
                            "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
                            "WHERE n.nspname = $1 AND t.relname = $2 AND x.indisprimary ORDER BY k.ord"),
             {TDatabaseEngine::serverSchemaOf(db), name}))
        columns << QuoteIdentifier(row[0].toString());
    return columns;
}

// The server's catalog read back into the statements the program would have written.
QStringList serverDefinition(TDatabase &db, const QString &name)
{
    // Columns, the primary key and the checks all go inside the parentheses of one CREATE TABLE;
    // the indexes follow as statements of their own, since they need the table to exist.
    QStringList parts;
    for (const TColumnInfo &column : db.Columns(Main, name)) {
        QString decl = QuoteIdentifier(column.name);
        if (!column.declaredType.isEmpty())
            decl += QLatin1Char(' ') + column.declaredType;
        if (!isBinary(column.collation))
            decl += QStringLiteral(" COLLATE ") + column.collation;
        if (column.notNull)
            decl += QStringLiteral(" NOT NULL");
        if (!column.defaultLiteral.isEmpty())
            decl += QStringLiteral(" DEFAULT ") + defaultClause(column.defaultLiteral);
        parts << decl;
    }
    if (const QStringList key = serverPrimaryKey(db, name); !key.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
    parts << serverChecks(db, name);
    QStringList statements{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteIdentifier(name), parts.join(QStringLiteral(", ")))};
    for (const TIndexInfo &index : db.Indexes(Main, name)) {
        QStringList columns;
        for (const TIndexInfo::Part &part : index.parts) {
            QString column = QuoteIdentifier(part.column);
            if (!isBinary(part.collation))
                column += QStringLiteral(" COLLATE ") + part.collation;
            if (part.descending)
                column += QStringLiteral(" DESC");
            columns << column;
        }
        statements << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), QuoteIdentifier(index.name),
                               QuoteIdentifier(name), columns.join(QStringLiteral(", ")));
    }
    return statements;
}

} // namespace

// Each row is hashed on its own and the hashes are added up, so the order in which the engine
// returns the rows does not matter and no ORDER BY is needed. Equal rows each add their share
// instead of cancelling out, as they would with XOR.
TTableTally TallyTable(TDatabase &db, const QString &table)
{
    const QString name = requireTable(db, table);
    const auto st = PrepareStatement(db, QStringLiteral("SELECT * FROM %1").arg(QuoteIdentifier(name)));
    QList<int> order;
    QList<QByteArray> names;
    TTableTally tally;
    while (st->step()) {
        // Worked out once, at the first row. Sorting by lowercase name lets two tables agree whose
        // columns stand in a different order or case.
        if (order.isEmpty()) {
            for (int i = 0; i < st->columnCount(); ++i) {
                order << i;
                names << st->columnName(i).toLower().toUtf8();
            }
            std::sort(order.begin(), order.end(), [&](int a, int b) { return names[a] < names[b]; });
        }
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (int i : order) {
            digest.addData(names[i]);
            digest.addData(QByteArrayView("\x1e", 1));
            digest.addData(canonical(st->column(i)));
            digest.addData(QByteArrayView("\x1f", 1));
        }
        const QByteArray sum = digest.result();
        quint64 part = 0;
        // Takes the first eight bytes of the hash, highest first: bytes 01 02 begin as 0x0102. The
        // cast to quint8 stops a byte of 0x80 or more from being sign-extended over the bits
        // already gathered.
        for (int i = 0; i < 8; ++i)
            part = part << 8 | quint8(sum[i]);
        tally.checksum += part;
        ++tally.rows;
    }
    return tally;
}

QStringList TableDefinition(TDatabase &db, const QString &table)
{
    const QString name = requireTable(db, table);
    return db.OnServer() ? serverDefinition(db, name) : localDefinition(db, name);
}

void CopyTable(TDatabase &source, TDatabase &target, const QString &table,
               const std::function<bool(qint64 rows)> &rowsDone)
{
    const QString name = requireTable(source, table);
    // Read before the target is touched, so a table missing in the source throws while the target
    // still has its own.
    const QStringList definition = TableDefinition(source, name);
    // A failed row ends the whole copy, so the server need not guard each row on its own.
    ServerConnection *server = TDatabaseEngine::serverOf(target);
    if (server)
        server->setGuarded(false);
    // Declared outside the try block, so the guarding comes back on every way out, and only after
    // the commit or the rollback.
    const auto guardAgain = qScopeGuard([server] {
        if (server)
            server->setGuarded(true);
    });
    target.StartTransaction();
    try {
        // The old table may differ in case from the source's, so it is dropped by its own stored
        // name. The drop belongs to the transaction, and a rollback brings the table back.
        if (const QString old = storedName(target, name); !old.isEmpty())
            target.ExecSQL(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(old)));
        // The indexes exist before the rows arrive, so a unique index refuses a duplicate at its
        // INSERT and the whole copy fails there.
        for (const QString &sql : definition)
            target.ExecSQL(sql);
        const auto read =
            PrepareStatement(source, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QuoteIdentifier(name)));
        std::unique_ptr<DbStatement> write;
        qint64 rows = 0;
        while (read->step()) {
            // The column names come from the reading statement, and the INSERT is prepared at the
            // first row. An empty table never gets here and is copied as its definition alone.
            if (!write) {
                QStringList columns;
                QStringList marks;
                for (int i = 0; i < read->columnCount(); ++i) {
                    columns << QuoteIdentifier(read->columnName(i));
                    marks << QStringLiteral("?");
                }
                write = PrepareStatement(target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                     .arg(QuoteIdentifier(name), columns.join(QStringLiteral(", ")),
                                                          marks.join(QStringLiteral(", "))));
            }
            for (int i = 0; i < read->columnCount(); ++i)
                write->bind(i + 1, read->column(i));
            write->exec();
            // A callback that returns false ends the copy through EAbort, which takes the same
            // rollback as any other failure.
            if (++rows % ReportEvery == 0 && rowsDone && !rowsDone(rows))
                throw EAbort();
        }
        // Frees the INSERT before the transaction ends; on a failure, unwinding the try block does
        // so before the rollback.
        write.reset();
        target.Commit();
    } catch (...) {
        if (target.InTransaction())
            target.Rollback();
        throw;
    }
    // Reached only after a successful commit, so cursors are not told of a copy that was undone.
    target.TableChanged(Main, name);
}

// False means that the source has no data file or no such table, even if this database has one.
// True does not prove that rows were copied: without overwrite, a table already here is left as it
// is. A copy that fails throws.
bool TDatabase::copyTableAcross(const QString &sourceFolder, const QString &ident, bool overwrite)
{
    if (!QFileInfo(DataFileOf(sourceFolder)).exists())
        return false;
    TDatabase source(sourceFolder, OpenMode::Existing);
    if (storedName(source, ident).isEmpty())
        return false;
    if (!overwrite && TableExists(Main, ident))
        return true;
    CopyTable(source, *this, ident);
    return true;
}
