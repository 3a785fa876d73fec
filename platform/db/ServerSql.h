#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The names a database server stores, for the translation of the program's SQL: the server compares
// names by their exact case, the program's SQL does not.
struct ServerNames
{
    QHash<QString, QString> tables;                       // lower-case → stored
    QHash<QString, QHash<QString, QString>> tableColumns; // lower-case table → its columns, lower-case → stored
    QHash<QString, QString> columns;                      // any table's column, lower-case → stored

    void addColumn(const QString &table, const QString &column);
};

// A statement as the server takes it, and the names of its parameters in the engine's numbering
// (":name", "?NNN" for a numbered one, empty for a plain "?").
struct ServerSql
{
    QString sql;
    QStringList parameterNames;
    QList<bool> referenced;    // per parameter: the statement uses it (numbered ones may leave gaps)
    // per parameter: no place where it stands gives it a type ("? IS NULL", "? + ?"), so it takes its
    // value's; the server types every other parameter from its place
    QList<bool> free;
    QList<bool> operand; // per parameter: it stands in arithmetic (a null there is a number)
    // The server's parameters after the program's: each tests one of the program's for null (its number,
    // from 1), bound as null or not
    QList<int> nullTestOf;
    QStringList domains;       // the declared types the statement names that the server keeps as domains
    bool unknownNames = false; // it names something the names given did not hold
    QStringList unknown;       // those names, lower-case
    QString newTable;          // the table the statement creates, as the server will store its name
    QStringList newColumns;    // that table's columns, as it stores them
    QString indexName;         // the index the statement creates or drops, lower-case
};

// Rewrites a statement written for the local engine (SQLite's dialect, as the program writes it) for the
// PostgreSQL server: parameters become $n; a schema alias becomes the server's schema; names take the
// stored case; `a IS b` compares null-safely; the declared types of columns become the server's; a new
// table gets its row id column and a plain index the row id as its last part. Literals pass untouched:
// values are never part of the text anyway.
ServerSql TranslateForServer(const QString &sql, const std::function<QString(const QString &)> &schemaOf,
                             const ServerNames &names);

// The type the server stores for a declared type of the program's table definitions.
QString ServerColumnType(const QString &declared);
// The declared type of a column the server stores (format_type's text, or a domain's name).
QString DeclaredColumnType(const QString &serverType);

// The base type of a declared type the server keeps as a domain of that name.
QString ServerDomainBase(const QString &declared);
