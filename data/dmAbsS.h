#pragma once

#include "data/dmAbs.h"

#include <QList>

#include <memory>
#include <vector>

class TDatabase;

// A data module over the shared folder of its data ("<root>/<data folder>/S"): the database dbS, named
// like the alias the module registers, and the tables that live in it. dbS is the connection of the
// root, shared by every module whose shared folder lies under the same root (the open company's
// modules), so that a unit of work spans all their folders.
class TdmAbsS : public TdmAbs
{
public:
    TdmAbsS(const QString &className, const QString &sharedDatabaseName, const TDataModuleContext &context);
    ~TdmAbsS() override;

    // Null while the module is disconnected.
    TDatabase *dbS() const { return m_shared.database.get(); }
    const QString &SharedDatabaseName() const { return m_shared.name; }
    // The folder dbS points to; empty while disconnected.
    const QString &SharedPath() const { return m_shared.path; }

    virtual void GetSharedDatabaseName(QString &name) const { name = m_shared.name; }
    virtual void RegisterAliases();

    bool ConnectData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen) override;
    void Disconnect() override;
    bool IsConnected() const override { return m_shared.database != nullptr; }
    bool OwnsDataSet(const TDataSet *dataSet) const override;
    void CloseAll() override { CloseShared(); }
    void CloseShared() override;
    bool ReopenAll() override { return ReopenShared(); }
    bool ReopenShared() override;
    virtual void ClearMarks();

protected:
    // The tables of one database: they follow it when it is pointed at another folder.
    struct TModuleDatabase
    {
        QString name;
        QString path;
        std::shared_ptr<TDatabase> database;
        std::vector<TFTable *> tables;
        QList<TFTable *> closed; // between a close and the matching reopen
    };

    TFTable *AddSharedTable(const QString &componentName, std::unique_ptr<TFTable> table);
    // Closes the database's tables, points it at Path (opening the folder's file) and binds them again.
    // Data only opened (not created) must be there: a missing folder is refused, not made.
    virtual void SetDatabasePath(TModuleDatabase &database, const QString &path, bool mustExist = false);
    QString DataPath(const QString &root, const QString &part) const;
    static void CloseDatabase(TModuleDatabase &database);
    static void CloseDataSets(TModuleDatabase &database);
    static bool ReopenDataSets(TModuleDatabase &database);
    static void ClearMarksOf(TModuleDatabase &database);
    void RegisterAlias(const TModuleDatabase &database);
    // Tables made by an earlier version get what they lack of their indexes. Run once the module's tables
    // are open: an open table goes by the definition its opening read, a closed one reads it.
    static void CompleteIndexes(TModuleDatabase &database);

    TModuleDatabase m_shared;
};
