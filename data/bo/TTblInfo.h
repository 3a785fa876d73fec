#pragma once

#include "platform/db/TFieldDefs.h"

#include <QList>
#include <QString>

class TTable;

struct TTblFieldInfo
{
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0; // characters of a string, 0 for fixed-size types, 1 for memos
};

struct TTblIndexInfo
{
    QString Name;   // empty for the primary index
    QString Fields; // names separated by ';'
    TIndexOptions Options;
};

// The expected structure of a table: the fields and indexes a data-access object creates it with and
// checks an existing table against. Names compare without case.
class TTblInfo
{
public:
    TTblInfo(const QString &databaseName, const QString &tableName);

    void AddField(const QString &name, TFieldType dataType, int size = 0);
    void AddIndex(const QString &name, const QString &fields, TIndexOptions options);
    bool HasField(const QString &name, TFieldType dataType, int size) const;
    bool HasIndex(const QString &name, const QString &fields, TIndexOptions options) const;
    // Whether every field and index of the stored table is described here; a described field or index
    // that the table lacks does not count against it.
    bool Matches(TTable &table) const;

    const QList<TTblFieldInfo> &Fields() const { return m_fields; }
    const QList<TTblIndexInfo> &Indexes() const { return m_indexes; }
    const TTblFieldInfo *FindField(const QString &name) const;
    const TTblIndexInfo *FindIndex(const QString &name) const;
    const QString &DatabaseName() const { return m_databaseName; }
    const QString &TableName() const { return m_tableName; }
    void SetDatabaseName(const QString &value) { m_databaseName = value; }
    void SetTableName(const QString &value) { m_tableName = value; }

private:
    bool matchesIndex(const TIndexDef &stored) const;

    QList<TTblFieldInfo> m_fields;
    QList<TTblIndexInfo> m_indexes;
    QString m_databaseName;
    QString m_tableName;
};
