#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TFTable;

// A master record whose running figures follow its detail records: a vehicle and its trips, a
// consumption type and its readings, an asset and its items, improvements and depreciation rows, a leased
// asset and its instalments and tax costs.
struct TRunningFigures
{
    TFTable &Master;
    const char *KeyField;  // the master's key, also the detail's link to it
    QString Caption;       // the detail agenda's, for the failure box
    QString MasterName;    // the master table's readable name, for the failure box
    std::function<void(const QString &code)> Rebuild;
};

// Inside the detail record's open unit of work (its save's), before the record is written: takes each
// master's row lock, so that a second station saving for the same master waits and then counts both
// records; after the write, before the commit (the detail's BeforeCommit), each master's figures are
// rebuilt. A failed rebuild undoes the unit and refuses the save. Empty codes are passed over. It opens
// and commits no unit of its own.
void KeepRunningFigures(TFTable &detail, const TRunningFigures &figures, QStringList codes);

// The master's rows show the figures stored with the last save.
void ShowRunningFigures(TFTable &master);

// The master the detail is narrowed to through its master link on KeyField; empty when it is not.
QString NarrowedTo(const TFTable &detail, const char *keyField);
