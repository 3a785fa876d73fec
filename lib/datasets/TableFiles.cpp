#include "lib/datasets/TableFiles.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/SysErrors.h"

namespace {

std::unique_ptr<TTable> tableIn(TDatabase &database, const QString &databaseName, const QString &tableName)
{
    auto table = std::make_unique<TTable>(&database);
    table->SetDatabaseName(databaseName);
    table->SetTableName(tableName);
    return table;
}

// Runs Work in one unit of work, joining the caller's.
template <class Work>
void inTransaction(TDatabase &database, Work work)
{
    TUnitOfWork unit(database);
    work();
    unit.Commit();
}

void copyInto(TDatabase &database, const QString &sourceDatabase, const QString &sourceTable,
              const QString &targetDatabase, const QString &targetTable)
{
    auto source = tableIn(database, sourceDatabase, sourceTable);
    source->Open();
    source->UpdateIndexDefs();
    auto target = tableIn(database, targetDatabase, targetTable);
    for (const TFieldDef &def : source->FieldDefs().list())
        target->FieldDefs().Add(def.Name, def.DataType, def.Size, def.Required);
    for (const TIndexDef &def : source->IndexDefs().list())
        target->IndexDefs().Add(def.Name, def.Fields, def.Options);
    const QString from = GetSqlTableName(*source);
    source->Close();
    target->CreateTable();
    database.ExecSQL(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(GetSqlTableName(*target), from));
}

} // namespace

std::unique_ptr<TTable> CreateTableClone(TTable &table, const QString &databaseName)
{
    auto clone = std::make_unique<TTable>(table.Database());
    clone->SetDatabaseName(databaseName.isEmpty() ? table.DatabaseName() : databaseName);
    clone->SetTableName(table.TableName());
    return clone;
}

void CopyTable(TDatabase &database, const QString &sourceDatabase, const QString &sourceTable,
               const QString &targetDatabase, const QString &targetTable)
{
    inTransaction(database, [&] { copyInto(database, sourceDatabase, sourceTable, targetDatabase, targetTable); });
}

void RenameTable(TDatabase &database, const QString &databaseName, const QString &oldName, const QString &newName)
{
    // Copied rather than renamed by the engine, so that the indexes follow the table's new name.
    inTransaction(database, [&] {
        copyInto(database, databaseName, oldName, databaseName, newName);
        tableIn(database, databaseName, oldName)->DeleteTable();
    });
}

bool DeleteTable(TDatabase &database, const QString &databaseName, const QString &tableName)
{
    auto table = tableIn(database, databaseName, tableName);
    if (!table->Exists())
        return false;
    table->DeleteTable();
    return true;
}

void DeleteAuxTableFiles(TFTable &table)
{
    Assert(table.Active(), QStringLiteral("Tabulka musi byt otevrena v DeleteAuxTableFiles"),
           QStringLiteral("TableFiles"));
    table.Close();
    try {
        table.UpdateIndexDefs();
        const QList<TIndexDef> indexes = table.IndexDefs().list();
        inTransaction(*table.Database(), [&] {
            for (const TIndexDef &def : indexes)
                if (!def.Options.testFlag(ixPrimary))
                    table.DeleteIndex(def.Name);
        });
    } catch (...) {
        table.Open();
        throw;
    }
    table.SetIndexName(QString());
    table.Open();
}
