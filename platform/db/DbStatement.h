#pragma once

#include "platform/db/StoredRow.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

// A table a statement writes: its schema and its name.
using TWrittenTable = std::pair<QString, QString>;

// One prepared statement of the engine behind a database. Values go in only as bound parameters; a
// column reads back in its storage form (text, integer, real, blob or null).
class DbStatement
{
public:
    virtual ~DbStatement() = default;

    virtual void bind(int index, const QVariant &value) = 0; // 1-based
    virtual void bind(const QString &name, const QVariant &value) = 0;
    virtual int parameterCount() const = 0;
    virtual QString parameterName(int index) const = 0; // with its mark (":name")

    virtual bool step() = 0; // true while a row is there
    virtual void reset() = 0;
    void exec()
    {
        step();
        reset();
    }
    virtual int changes() const = 0;   // rows changed by the last run of this statement
    virtual bool readOnly() const = 0; // the statement writes nothing
    // The row id of the row the last run inserted.
    virtual qint64 insertedRowId() const = 0;
    // The tables a run may change, known when the statement was prepared; none when the engine cannot
    // tell, and then any table may have changed.
    virtual std::optional<std::vector<TWrittenTable>> writtenTables() const { return std::nullopt; }

    virtual int columnCount() const = 0;
    virtual QString columnName(int index) const = 0;
    virtual QString columnDeclType(int index) const = 0;
    virtual QVariant column(int index) const = 0;
    virtual qint64 columnInt64(int index) const = 0;
    // The columns of the current row from first on, each made into a value only when read where the
    // engine allows (its bytes then kept in the block of the read under way).
    virtual TStoredRow storedRow(int first, TStoredRowBlocks &) const
    {
        QVariantList values;
        for (int c = first; c < columnCount(); ++c)
            values << column(c);
        return TStoredRow(std::move(values));
    }
};
