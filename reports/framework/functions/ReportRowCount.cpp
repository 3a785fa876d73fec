/*
 * Counts a stored table's rows by composing a small SELECT in the report dialect, translating it
 * and running the resulting statement with its parameters on the environment's database.
 */
#include "reports/framework/functions/ReportRowCount.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportSql.h"

#include <QFileInfo>

std::optional<int> CountReportTableRows(const TReportEnvironment &env, const TTable &table, const QString &condition)
{
    TDatabase *database = env.Database ? env.Database() : nullptr;
    if (!database)
        return std::nullopt;
    // Drops the folder and a ".DB" ending in either case: "data/Denik.db" gives "Denik".
    QString name = QFileInfo(table.TableName()).fileName();
    if (name.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    TReportSqlInput input;
    input.Sql = QStringLiteral("SELECT Count(*) FROM ") + name;
    // A blank condition adds no WHERE, so the whole table is counted.
    if (!condition.trimmed().isEmpty())
        input.Sql += QStringLiteral(" WHERE ") + condition;
    input.DefinitionName = QStringLiteral("GetRecordCountEx");
    input.ResolveTable = env.ResolveTable;
    const TSqlText statement = TranslateReportSql(input);
    return database->SelectValue(statement.Sql, statement.Params).toInt();
}
