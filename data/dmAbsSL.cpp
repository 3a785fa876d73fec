#include "data/dmAbsSL.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"

TdmAbsSL::TdmAbsSL(const QString &className, const QString &sharedDatabaseName, const QString &localDatabaseName,
                   const TDataModuleContext &context)
    : TdmAbsS(className, sharedDatabaseName, context)
{
    m_local.name = localDatabaseName;
}

TdmAbsSL::~TdmAbsSL()
{
    CloseDatabase(m_local);
}

TFTable *TdmAbsSL::AddLocalTable(const QString &componentName, std::unique_ptr<TFTable> table)
{
    TFTable *added = AddTable(componentName, std::move(table));
    added->SetDatabase(m_local.database.get());
    added->SetDatabaseName(m_local.path);
    m_local.tables.push_back(added);
    return added;
}

bool TdmAbsSL::ConnectData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen)
{
    msg.clear();
    try {
        ClearMarks();
        const QString localPath = DataPath(localRoot, QStringLiteral("L"));
        const QString sharedPath = DataPath(sharedRoot, QStringLiteral("S"));
        SetDatabasePath(m_local, localPath, !noOpen);
        SetDatabasePath(m_shared, sharedPath, !noOpen);
        RegisterAliases();
        if (!noOpen) {
            OpenTables();
            CompleteIndexes(m_local);
            CompleteIndexes(m_shared);
        }
        return true;
    } catch (const EDataDamaged &) {
        throw; // not a refusal to connect: the caller may have the damaged file checked
    } catch (const Exception &e) {
        msg = e.Message();
        return false;
    }
}

void TdmAbsSL::Disconnect()
{
    TdmAbsS::Disconnect();
    CloseDatabase(m_local);
}

void TdmAbsSL::RegisterAliases()
{
    RegisterAlias(m_local);
    RegisterAlias(m_shared);
}

void TdmAbsSL::CloseAll()
{
    CloseShared();
    CloseLocal();
}

void TdmAbsSL::CloseLocal()
{
    CloseDataSets(m_local);
}

bool TdmAbsSL::ReopenAll()
{
    const bool local = ReopenLocal();
    const bool shared = ReopenShared();
    return local && shared;
}

bool TdmAbsSL::ReopenLocal()
{
    return ReopenDataSets(m_local);
}

void TdmAbsSL::ClearMarks()
{
    TdmAbsS::ClearMarks();
    ClearMarksOf(m_local);
}
