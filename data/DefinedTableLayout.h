#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A table's definition in the plain terms of the data layer (field codes, index field lists), for units
// that cannot see the definitions' own types.
struct TDefinedTableLayout
{
    struct Field
    {
        QString name;
        QString code;
        bool required = false;
    };
    struct Index
    {
        QString name;
        QString fields; // names separated by ';'
        bool unique = false;
        bool descending = false;
        bool caseInsensitive = false;
    };
    QString name;
    QList<Field> fields;
    QString primaryKey; // names separated by ';'; empty: no key
    QList<Index> indexes;
};

// The layout of a defined table by its name; throws Exception when no folder defines it.
TDefinedTableLayout DefinedTableLayout(const QString &tableName);
