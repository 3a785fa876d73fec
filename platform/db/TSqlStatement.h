#pragma once

#include "platform/db/KeptStatement.h"
#include "platform/db/TFieldDefs.h"

#include <QString>
#include <QVariant>

#include <memory>

class DbStatement;
class TDatabase;

// A statement on a database of the layer, prepared once and run as often as needed. Values go in
// only as bound parameters; a column reads back in its stored form (text, integer, real, blob or null).
class TSqlStatement
{
public:
    TSqlStatement(TDatabase &db, const QString &sql);
    ~TSqlStatement();
    TSqlStatement(const TSqlStatement &) = delete;
    TSqlStatement &operator=(const TSqlStatement &) = delete;

    void bind(int index, const QVariant &value); // 1-based
    void bindAll(const QVariantList &values);    // from the first parameter on

    bool step();  // runs the statement or moves to its next row; true while a row is there
    void reset(); // to run again, bindings cleared
    void exec()
    {
        step();
        reset();
    }
    int changes() const; // rows changed by the last statement run on the database

    int columnCount() const;
    QString columnName(int index) const;
    QVariant column(int index) const;
    qint64 columnInt64(int index) const;
    // The definition of a result column: its table field's when it is one, else a number.
    TFieldDef columnDef(int index) const;

private:
    TKeptStatement m_statement;
};
