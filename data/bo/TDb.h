#pragma once

#include "data/bo/TDbConnection.h"
#include "data/bo/TTblInfo.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TDatabase;

// The data-access side of a business object: knows its table, its SQL and its structure. One global
// instance per kind lives for the whole run.
class TDb
{
public:
    TDb();
    virtual ~TDb();
    TDb(const TDb &) = delete;
    TDb &operator=(const TDb &) = delete;

    virtual int NewId() { return -1; }
    virtual void Delete(int id) {}

    // A new description of the table for the caller; none when the table is not described.
    virtual std::unique_ptr<TTblInfo> GetTableInfo() const { return nullptr; }
    bool TableExists();
    bool CheckTable();
    bool CheckTableStructure(const QString &folder, const QString &name, const TTblInfo *info);
    void CreateTable();
    // An empty folder or name is taken from the description.
    void CreateTableFromInfo(const QString &folder, const QString &name, const TTblInfo &info);
    virtual QString GetTableName() const { return QString(); }
    virtual QString GetDatabaseFolder() const;
    // Bracket a batch of loads; a descendant may keep its tables open in between.
    virtual void BeginLoad() {}
    virtual void EndLoad() {}
    QString GetTablePath() const;

    // The connection on the database folder; a data connection may hand over a shared one.
    TDatabase &Database() { return m_connection.For(GetDatabaseFolder()); }
    void UseDatabase(TDatabase *database) { m_connection.Use(database); }

protected:
    // The table's largest value of an integer field, 0 when it has no row.
    qint64 MaxOf(const QString &field);
    // Writes a record as one write transaction (a savepoint inside a caller's transaction), taking a new
    // id first when id is 0 or less, so that no other process can take the same id in between.
    // Answers the id stored, or -1 when the store failed and was undone.
    int StoreRecord(int id, const std::function<void(int id)> &write);
    // Runs work as one write transaction (a savepoint inside a caller's transaction); a failure undoes
    // it and passes to the caller.
    void InWriteTransaction(const std::function<void()> &work);
    QString SqlTable() { return SqlTableIn(Database(), GetDatabaseFolder(), GetTableName()); }

private:
    TDbConnection m_connection;
};
