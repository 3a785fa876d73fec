#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TDatabase;

// What the rescue of a damaged table kept and what it could not read.
struct TTableRescue
{
    qint64 Kept = 0;
    // The rows that could not be read: by their key in an index that still reads ("Kod=5"), else as the
    // stretch of the table they lay in.
    QStringList Lost;
    // The rows kept whose values differ from what the table's indexes hold for them, or that an index
    // read whole does not know: by their key, with the values that differ ("Kod=5: Nazev …").
    QStringList Differing;
};

// Whether the engine behind the database lets a damaged table be copied row by row (local files).
bool CanRescueTables(const TDatabase &db);

// Copies every row of a damaged table of the database's own file that can still be read, one by one,
// into a new table of the same definition and indexes, which takes the damaged table's place in one
// transaction: a failure leaves the damaged table as it was. Rows behind a damaged page that the engine
// cannot pass are read from the file's pages themselves. The damaged table's pages stay in the file,
// unused, until the file is compacted. The rows keep their order. `progress` (percent of the table) may
// throw to stop; nothing is changed then. Throws EDatabaseError when the table cannot be replaced.
TTableRescue RescueTable(TDatabase &db, const QString &table, const std::function<void(int percent)> &progress = {});
