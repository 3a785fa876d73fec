#pragma once

#include "data/bo/TDbConnection.h"

#include <QString>
#include <QVariant>

#include <memory>

class TDatabase;
class TIdList;

// The data-access side of a list of business objects: descendants add the queries that list ids.
class TDbList
{
public:
    TDbList();
    virtual ~TDbList();
    TDbList(const TDbList &) = delete;
    TDbList &operator=(const TDbList &) = delete;

    virtual QString GetDatabaseFolder() const;
    virtual QString GetTableName() const { return QString(); }

    TDatabase &Database() { return m_connection.For(GetDatabaseFolder()); }
    void UseDatabase(TDatabase *database) { m_connection.Use(database); }

protected:
    // The ids of the first column of a query, with its values bound in order; a new sorted list.
    std::unique_ptr<TIdList> QueryIds(const QString &sql, const QVariantList &params = {});
    QString SqlTable() { return SqlTableIn(Database(), GetDatabaseFolder(), GetTableName()); }

private:
    TDbConnection m_connection;
};
