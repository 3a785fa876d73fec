#pragma once

#include "data/dmAbsS.h"

// A data module over both folders of its data: the shared one (dbS) and the local one (dbL,
// "<root>/<data folder>/L").
class TdmAbsSL : public TdmAbsS
{
public:
    TdmAbsSL(const QString &className, const QString &sharedDatabaseName, const QString &localDatabaseName,
             const TDataModuleContext &context);
    ~TdmAbsSL() override;

    TDatabase *dbL() const { return m_local.database.get(); }
    const QString &LocalDatabaseName() const { return m_local.name; }
    const QString &LocalPath() const { return m_local.path; }

    void RegisterAliases() override;
    bool ConnectData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen) override;
    void Disconnect() override;
    void CloseAll() override;
    void CloseLocal() override;
    bool ReopenAll() override;
    bool ReopenLocal() override;
    void ClearMarks() override;

protected:
    TFTable *AddLocalTable(const QString &componentName, std::unique_ptr<TFTable> table);

    TModuleDatabase m_local;
};
