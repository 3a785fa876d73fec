#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TDatabase;

// What a table holds, told the same way by either engine: its rows and a sum of a digest of each row's
// values, so that two copies compare without reading one against the other.
struct TTableTally
{
    qint64 rows = 0;
    quint64 checksum = 0;
    bool operator==(const TTableTally &) const = default;
};

// Counts a table of the database's own folder and sums its rows' digests. Columns count by name, a blank
// text as null and a number by its value, whichever storage form the engine gave it.
TTableTally TallyTable(TDatabase &db, const QString &table);

// The statements that make a table as the database has it (columns, checks, indexes), in SQL both
// engines take.
QStringList TableDefinition(TDatabase &db, const QString &table);

// Makes the table in target's own folder as source has it, replacing one of the same name, and copies
// its rows with bound values, all in one unit of work of target. rowsDone hears of the rows copied every
// so often; false from it stops the copy, undoes it and throws EAbort.
void CopyTable(TDatabase &source, TDatabase &target, const QString &table,
               const std::function<bool(qint64 rows)> &rowsDone = {});
