/*
 * Finds, checks and creates a table and runs writes to it in a transaction. Folder, name and
 * structure come from GetDatabaseFolder, GetTableName and GetTableInfo, so the checks and the
 * creation follow whatever those answer.
 */
#include "data/bo/TDb.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/bo/TTblInfo.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QFileInfo>

TDb::TDb() = default;
TDb::~TDb() = default;

QString TDb::GetDatabaseFolder() const
{
    return PrgParam().GetSharedGDataDir();
}

QString TDb::GetTablePath() const
{
    return JoinPath(GetDatabaseFolder(), GetTableName());
}

bool TDb::TableExists()
{
    // A folder without a data file has no tables; asking must not create one.
    if (!QFileInfo::exists(TDatabase::DataFileOf(GetDatabaseFolder())))
        return false;
    TDatabase &db = Database();
    return db.TableExists(db.SchemaFor(GetDatabaseFolder()), GetTableName());
}

bool TDb::CheckTable()
{
    const std::unique_ptr<TTblInfo> info = GetTableInfo();
    return CheckTableStructure(GetDatabaseFolder(), GetTableName(), info.get());
}

bool TDb::CheckTableStructure(const QString &folder, const QString &name, const TTblInfo *info)
{
    // With no structure described there is nothing to compare, so the table passes; CreateTable
    // likewise does nothing then.
    if (!info)
        return true;
    TTable table(&Database());
    table.SetDatabaseName(folder);
    table.SetTableName(name);
    return info->Matches(table);
}

void TDb::CreateTable()
{
    const std::unique_ptr<TTblInfo> info = GetTableInfo();
    if (info)
        CreateTableFromInfo(GetDatabaseFolder(), GetTableName(), *info);
}

void TDb::CreateTableFromInfo(const QString &folder, const QString &name, const TTblInfo &info)
{
    TTable table(&Database());
    // An empty folder or name falls back to the one in the info.
    table.SetDatabaseName(folder.isEmpty() ? info.DatabaseName() : folder);
    table.SetTableName(name.isEmpty() ? info.TableName() : name);
    for (const TTblFieldInfo &f : info.Fields())
        table.FieldDefs().Add(f.Name, f.DataType, f.DataType == ftString ? f.Size : 0);
    for (const TTblIndexInfo &i : info.Indexes())
        table.IndexDefs().Add(i.Name, i.Fields, i.Options);
    table.CreateTable();
}

qint64 TDb::MaxOf(const QString &field)
{
    // Identifiers cannot be bound as parameters, so the field's name is quoted into the text.
    TSqlStatement st(Database(), QStringLiteral("SELECT MAX(%1) FROM %2").arg(QuoteIdentifier(field), SqlTable()));
    return st.step() ? st.columnInt64(0) : 0;
}

// For id 0 and a NewId of 8, write gets 8 and 8 is returned; an id above 0 is kept. No usable id
// or a failed write gives -1 with Commit not reached.
int TDb::StoreRecord(int id, const std::function<void(int id)> &write)
{
    try {
        TUnitOfWork transaction(Database(), TUnitOfWork::Savepoint);
        if (id <= 0)
            id = NewId();
        if (id <= 0)
            return -1;
        write(id);
        transaction.Commit();
        return id;
    } catch (const EAbort &) {
        // An abort has to reach the caller and not turn into -1 as other errors do.
        throw;
    } catch (const std::exception &) {
        return -1;
    }
}

void TDb::InWriteTransaction(const std::function<void()> &work)
{
    TUnitOfWork transaction(Database(), TUnitOfWork::Savepoint);
    // An exception here skips Commit and reaches the caller, unlike in StoreRecord.
    work();
    transaction.Commit();
}
