#pragma once

#include "lib/datasets/FDBTable.h"

#include <QString>

#include <functional>

// A table whose stored change and the totals that follow from it are written as one unit of work: a
// failure of either leaves neither.
class TUnitWriteTable : public TFTable
{
public:
    using TFTable::TFTable;

    // Runs inside the unit after the record was stored or deleted, with the key before and after the
    // change (the new key is empty after a delete, the old one empty after an insert).
    std::function<void(const QString &oldKey, const QString &newKey)> AfterWrite;
    QString KeyField;

protected:
    void InternalPost() override;
    void InternalDelete() override;
};
