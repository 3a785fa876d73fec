#include "data/dmAbsSTables.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"

TdmAbsSTables::TdmAbsSTables(const QString &className, const QString &sharedDatabaseName, const QString &dataFolder,
                             const TDataModuleContext &context)
    : TdmAbsS(className, sharedDatabaseName, context)
    , m_dataFolder(dataFolder)
{}

TdmAbsSTables::~TdmAbsSTables() = default;

TFTable *TdmAbsSTables::AddModuleTable(const QString &componentName, const QString &tableName)
{
    auto table = std::make_unique<TFTable>();
    table->SetTableName(tableName);
    TFTable *added = AddSharedTable(componentName, std::move(table));
    m_openOrder.push_back(added);
    m_sources.push_back(std::make_unique<TDataSource>(added));
    return added;
}

TDataSource *TdmAbsSTables::DataSourceOf(const TFTable *table) const
{
    for (const auto &source : m_sources)
        if (source->DataSet() == table)
            return source.get();
    return nullptr;
}

void TdmAbsSTables::OpenTables()
{
    for (TFTable *table : m_openOrder)
        OpenTable(*table);
}

void TdmAbsSTables::Disconnect()
{
    for (auto it = m_openOrder.rbegin(); it != m_openOrder.rend(); ++it)
        (*it)->Close();
    TdmAbsS::Disconnect();
}
