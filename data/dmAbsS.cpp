#include "data/dmAbsS.h"

#include "data/ProgramFolders.h"
#include "data/bo/TDbConnection.h"
#include "data/schema/SearchIndexes.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"

#include <QDir>

#include <algorithm>

TdmAbsS::TdmAbsS(const QString &className, const QString &sharedDatabaseName, const TDataModuleContext &context)
    : TdmAbs(className, context)
{
    m_shared.name = sharedDatabaseName;
}

TdmAbsS::~TdmAbsS()
{
    CloseDatabase(m_shared);
}

TFTable *TdmAbsS::AddSharedTable(const QString &componentName, std::unique_ptr<TFTable> table)
{
    TFTable *added = AddTable(componentName, std::move(table));
    added->SetDatabase(m_shared.database.get());
    added->SetDatabaseName(m_shared.path);
    m_shared.tables.push_back(added);
    return added;
}

QString TdmAbsS::DataPath(const QString &root, const QString &part) const
{
    QString folder;
    GetDataFolderName(folder);
    return JoinPath(JoinPath(root, folder), part);
}

void TdmAbsS::SetDatabasePath(TModuleDatabase &database, const QString &path, bool mustExist)
{
    CloseDatabase(database);
    const auto mode = mustExist ? TDatabase::OpenMode::Existing : TDatabase::OpenMode::CreateFolder;
    if (&database == &m_shared) {
        // "<root>/<data folder>/S", made yet or not: the connection of the root
        database.database = SharedConnection(QDir::cleanPath(path + QStringLiteral("/../..")), path, mode);
    } else {
        database.database = std::make_shared<TDatabase>(path, mode);
    }
    database.path = path;
    for (TFTable *table : database.tables) {
        table->SetDatabase(database.database.get());
        table->SetDatabaseName(path);
    }
}

void TdmAbsS::CompleteIndexes(TModuleDatabase &database)
{
    if (database.database->IsReadOnly())
        return;
    for (TFTable *table : database.tables) {
        try {
            table->CompleteIndexes();
            CompleteSearchIndexes(*database.database, table->DatabaseName(), table->TableName());
        } catch (const EDataDamaged &) {
            throw;
        } catch (const EDatabaseError &) {
            // Another station holds the file: the indexes only speed up, the next opening adds them.
        }
    }
}

void TdmAbsS::CloseDatabase(TModuleDatabase &database)
{
    for (TFTable *table : database.tables) {
        table->Close();
        table->SetDatabase(nullptr);
        table->SetDatabaseName(QString());
    }
    database.closed.clear();
    database.database.reset();
    database.path.clear();
}

bool TdmAbsS::ConnectData(const QString &, const QString &sharedRoot, QString &msg, bool noOpen)
{
    msg.clear();
    try {
        ClearMarks();
        SetDatabasePath(m_shared, DataPath(sharedRoot, QStringLiteral("S")), !noOpen);
        if (!noOpen) {
            OpenTables();
            CompleteIndexes(m_shared);
        }
        RegisterAliases();
        return true;
    } catch (const EDataDamaged &) {
        throw; // not a refusal to connect: the caller may have the damaged file checked
    } catch (const Exception &e) {
        msg = e.Message();
        return false;
    }
}

void TdmAbsS::Disconnect()
{
    CloseDatabase(m_shared);
}

void TdmAbsS::RegisterAlias(const TModuleDatabase &database)
{
    if (database.path.isEmpty())
        TDatabase::RemoveSessionAlias(database.name);
    else
        TDatabase::SetSessionAlias(database.name, database.path);
}

void TdmAbsS::RegisterAliases()
{
    RegisterAlias(m_shared);
}

bool TdmAbsS::OwnsDataSet(const TDataSet *dataSet) const
{
    return m_shared.database && std::any_of(m_shared.tables.cbegin(), m_shared.tables.cend(),
                                            [dataSet](const TFTable *table) { return table == dataSet; });
}

void TdmAbsS::CloseDataSets(TModuleDatabase &database)
{
    database.closed.clear();
    for (auto it = database.tables.rbegin(); it != database.tables.rend(); ++it)
        if ((*it)->Active())
            database.closed.append(*it);
    for (auto it = database.closed.rbegin(); it != database.closed.rend(); ++it) {
        (*it)->DisableControls();
        (*it)->Close();
    }
}

// Walks the list from its end, which opens the tables in the order they were opened before.
bool TdmAbsS::ReopenDataSets(TModuleDatabase &database)
{
    bool result = true;
    for (auto it = database.closed.rbegin(); it != database.closed.rend(); ++it) {
        try {
            (*it)->Open();
            (*it)->EnableControls();
        } catch (const Exception &) {
            result = false;
        }
    }
    database.closed.clear();
    return result;
}

void TdmAbsS::CloseShared()
{
    CloseDataSets(m_shared);
}

bool TdmAbsS::ReopenShared()
{
    return ReopenDataSets(m_shared);
}

void TdmAbsS::ClearMarksOf(TModuleDatabase &database)
{
    for (auto it = database.tables.rbegin(); it != database.tables.rend(); ++it)
        if ((*it)->Active())
            (*it)->MarkedRows().Clear();
}

void TdmAbsS::ClearMarks()
{
    ClearMarksOf(m_shared);
}
