#pragma once

#include <QString>

// What a row of a lock table holds, on local files and on a server alike.
enum class LockKind
{
    SharedTable = 1,
    ExclusiveTable = 2,
    Record = 3
};

// Table names compare without case; the stored form is upper case.
inline QString LockTableKey(const QString &table)
{
    return table.trimmed().toUpper();
}
