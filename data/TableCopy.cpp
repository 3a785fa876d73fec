#include "data/TableCopy.h"

#include "data/ProgramFolders.h"
#include "platform/db/SqlIdentifier.h"
#include "platform/db/SqliteStatement.h"
#include "platform/db/TDatabase.h"

#include <QFileInfo>

namespace {
const QString CopyAlias = QStringLiteral("tovrel_copy_source");

// The statements that create the table and its indexes, the table first; empty when there is none.
QStringList createStatements(TDatabase &db, const QString &schema, const QString &ident, QString &storedName)
{
    SqliteStatement st(db.Handle(), QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master WHERE "
                                                   "upper(tbl_name)=? AND sql IS NOT NULL "
                                                   "ORDER BY type='index', rowid").arg(QuoteIdentifier(schema)));
    st.bind(1, ident);
    QStringList statements;
    while (st.step()) {
        if (st.column(0).toString() == QLatin1String("table"))
            storedName = st.column(1).toString();
        statements << st.column(2).toString();
    }
    return storedName.isEmpty() ? QStringList() : statements;
}
} // namespace

bool HasDataFile(const QString &folder)
{
    return QFileInfo::exists(JoinPath(folder, TDatabase::fileName()));
}

QStringList TablesOfFolder(const QString &folder)
{
    if (!HasDataFile(folder))
        return {};
    TDatabase db(folder);
    return db.TableNames();
}

bool CopyTableFrom(TDatabase &target, const QString &sourceFolder, const QString &tableName, bool overwrite)
{
    if (!HasDataFile(sourceFolder))
        return false;
    const QString ident = TDatabase::TableIdentifier(tableName);
    target.AddAlias(CopyAlias, sourceFolder);
    try {
        QString storedName;
        const QStringList statements = createStatements(target, CopyAlias, ident, storedName);
        bool copied = false;
        if (!statements.isEmpty() && (overwrite || !target.TableExists(QStringLiteral("main"), ident))) {
            const bool ownTransaction = !target.InTransaction();
            if (ownTransaction)
                target.StartTransaction();
            try {
                QString oldName;
                if (!createStatements(target, QStringLiteral("main"), ident, oldName).isEmpty())
                    target.ExecSQL(QStringLiteral("DROP TABLE main.%1").arg(QuoteIdentifier(oldName)));
                // The stored statements name no schema: they create in the main file.
                for (const QString &sql : statements)
                    target.ExecSQL(sql);
                target.ExecSQL(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1")
                                   .arg(QuoteIdentifier(storedName), QuoteIdentifier(CopyAlias)));
                if (ownTransaction)
                    target.Commit();
            } catch (...) {
                if (ownTransaction)
                    target.Rollback();
                throw;
            }
            target.TableChanged(QStringLiteral("main"), ident);
            copied = true;
        }
        target.RemoveAlias(CopyAlias);
        return copied || !statements.isEmpty();
    } catch (...) {
        target.RemoveAlias(CopyAlias);
        throw;
    }
}
