#pragma once

#include "data/dmAbsS.h"

#include <memory>
#include <vector>

class TDataSource;

// A module over its shared folder whose tables open in the order they were added, each with its data
// source; the modules whose rules are not all there yet start from it.
class TdmAbsSTables : public TdmAbsS
{
public:
    TdmAbsSTables(const QString &className, const QString &sharedDatabaseName, const QString &dataFolder,
                  const TDataModuleContext &context);
    ~TdmAbsSTables() override;

    void OpenTables() override;
    void Disconnect() override;
    void GetDataFolderName(QString &name) const override { name = m_dataFolder; }

    // The data source of one of the module's tables; null for another table.
    TDataSource *DataSourceOf(const TFTable *table) const;

protected:
    TFTable *AddModuleTable(const QString &componentName, const QString &tableName);

private:
    QString m_dataFolder;
    std::vector<TFTable *> m_openOrder;
    std::vector<std::unique_ptr<TDataSource>> m_sources;
};
