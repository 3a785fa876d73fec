#pragma once

#include "platform/db/EngineAccess.h"

#include <QString>
#include <QVariantList>

// Rows the benchmarks write straight into the engine, below the program's tables.

// A stock card's code as the benchmarks number their cards: six digits.
inline QString BenchCardCode(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Runs a prepared statement once with these values in the order of its parameters.
inline void RunBound(SqliteStatement &statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i));
    statement.exec();
}
