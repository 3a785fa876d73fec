/*
 * Gives tables the quoted schema.table names that SQL uses and runs short queries over them. A
 * table name is split into folder and file name; the folder, or else the table's DatabaseName,
 * goes through SchemaFor to give the schema, and tableRef joins the two parts. Queries that start
 * from a TTable take both their connection and their table text this way, so a table without a
 * database ends in an exception from databaseOf. CreateTableFromQuery uses the same naming to fill
 * the table it has just created.
 */
#include "lib/util/SqlTables.h"

#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/SysErrors.h"

#include <QFileInfo>

namespace {

const QString kSqlTablesUnit = QStringLiteral("SqlTables");

QString tableRef(const QString &schema, const QString &tableName)
{
    return QuoteIdentifier(schema) + QLatin1Char('.') + QuoteIdentifier(TDatabase::TableIdentifier(tableName));
}

bool hasFolder(const QString &tableName)
{
    return tableName.contains(QLatin1Char('/')) || tableName.contains(QLatin1Char('\\'));
}

// Backslashes become "/" first because QFileInfo takes a backslash for an ordinary character on
// systems other than Windows: "data\sub\ITEMS" gives "ITEMS" here and "data/sub" in folderPart.
QString fileNamePart(const QString &tableName)
{
    QString name = tableName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(name).fileName();
}

QString folderPart(const QString &tableName)
{
    QString name = tableName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(name).path();
}

TDatabase &databaseOf(TTable &table)
{
    if (!table.Database())
        throw EDatabaseError(QStringLiteral("Tabulka '%1' nemá databázi").arg(table.TableName()));
    return *table.Database();
}

// A folder written in the table name wins over DatabaseName.
QString schemaOf(TTable &table)
{
    TDatabase &db = databaseOf(table);
    return hasFolder(table.TableName()) ? db.SchemaFor(folderPart(table.TableName()))
                                        : db.SchemaFor(table.DatabaseName());
}

// Format holds %1 for the field and %2 for the table. Both go in by one arg call, so a "%2" inside
// a field name is not taken for a place to fill.
QVariant selectOne(TTable &table, const QString &format, const QString &fieldName)
{
    return databaseOf(table).SelectValue(format.arg(QuoteIdentifier(fieldName), GetSqlTableName(table)));
}

bool noRecords(TTable &table)
{
    return table.Active() ? table.IsEmpty() : SqlRecordCount(table) == 0;
}

} // namespace

bool IsDatabasePath(const QString &name)
{
    return name.isEmpty() || name.contains(QLatin1Char(':')) || hasFolder(name);
}

QString GetSqlTableName(TTable &table)
{
    return tableRef(schemaOf(table), fileNamePart(table.TableName()));
}

QString GetSqlTableNameIn(const QString &folder, TTable &table)
{
    return tableRef(databaseOf(table).SchemaFor(folder), fileNamePart(table.TableName()));
}

QString GetTableFolder(TTable &table)
{
    return databaseOf(table).FolderOfSchema(schemaOf(table));
}

// Exceptions of every type end here as false, so a caller that needs the reason must call ExecSQL
// itself.
bool TryExecSql(TDatabase &database, const TSqlText &sql)
{
    try {
        database.ExecSQL(sql.Sql, sql.Params);
        return true;
    } catch (...) {
        return false;
    }
}

int SqlRecordCount(TTable &table)
{
    Assert(table.Active(), QStringLiteral("tabulka musi byt otevrena"), kSqlTablesUnit);
    return databaseOf(table).SelectValue(QStringLiteral("SELECT Count(*) FROM ") + GetSqlTableName(table)).toInt();
}

bool RowExists(TTable &table, const QStringList &columns, const QVariantList &values)
{
    return RowExists(databaseOf(table), GetSqlTableName(table), columns, values);
}

// Columns and values pair up by position: columns A and B give "A" = ? AND "B" = ?, filled in list
// order. A null value finds no row, since in SQL a comparison with NULL is not true.
bool RowExists(TDatabase &database, const QString &sqlTable, const QStringList &columns, const QVariantList &values)
{
    Assert(!columns.isEmpty() && columns.size() == values.size(), QStringLiteral("sloupce a hodnoty nesouhlasi"),
           kSqlTablesUnit);
    QStringList terms;
    for (const QString &column : columns)
        terms << QuoteIdentifier(column) + QStringLiteral(" = ?");
    TSqlStatement select(database, QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                       .arg(sqlTable, terms.join(QStringLiteral(" AND "))));
    select.bindAll(values);
    return select.step();
}

int SelectMaxInteger(const QString &fieldName, TTable &table)
{
    if (noRecords(table))
        return 0;
    return selectOne(table, QStringLiteral("SELECT MAX(%1) FROM %2"), fieldName).toInt();
}

// The maximum comes back as text and must be an ISO date; a null or any other text gives a null
// date.
QDate SelectMaxDate(const QString &fieldName, TTable &table)
{
    if (noRecords(table))
        return QDate();
    return QDate::fromString(selectOne(table, QStringLiteral("SELECT MAX(%1) FROM %2"), fieldName).toString(),
                             Qt::ISODate);
}

double SelectSum(const QString &fieldName, TTable &table)
{
    return selectOne(table, QStringLiteral("SELECT SUM(%1) FROM %2"), fieldName).toDouble();
}

// The query must not read the table it replaces, because that table is deleted before the query is
// prepared.
int CreateTableFromQuery(TDatabase &database, const QString &databaseName, const QString &tableName,
                         const TSqlText &query)
{
    TTable target(&database);
    target.SetDatabaseName(databaseName);
    target.SetTableName(tableName);
    if (target.Exists())
        target.DeleteTable();

    TSqlStatement select(database, query.Sql);
    select.bindAll(query.Params);
    // A column taken straight from a table keeps its field code; a computed one reads as a number.
    QStringList placeholders;
    // The INSERT names no columns, so the field definitions must be added in the query's column
    // order; one placeholder is collected for each.
    for (int i = 0; i < select.columnCount(); ++i) {
        const TFieldDef def = select.columnDef(i);
        target.FieldDefs().Add(def.Name, def.DataType, def.Size, false);
        placeholders << QStringLiteral("?");
    }
    int count = 0;
    {
        // Creation and copying share one unit, and Commit stands after the last row, so an
        // exception on the way leaves the unit uncommitted.
        TUnitOfWork unit(database);
        target.CreateTable();
        // Prepared after CreateTable, since the statement refers to the new table. It is then used
        // again for each row.
        TSqlStatement insert(database, QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                           .arg(GetSqlTableName(target), placeholders.join(QLatin1Char(','))));
        while (select.step()) {
            // Columns count from 0 and parameters from 1, hence i + 1.
            for (int i = 0; i < select.columnCount(); ++i)
                insert.bind(i + 1, select.column(i));
            insert.exec();
            ++count;
        }
        unit.Commit();
    }
    database.AnyTableChanged();
    return count;
}
