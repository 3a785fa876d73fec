#pragma once

#include "platform/sys/Exception.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class TField;
class TFTable;

// Master tables following their details: a value of a stored or deleted record carried into the
// record it belongs to (a series' totals, a vehicle's kilometres, a receivable's paid amount).

// A cascaded update that could not be done: the master is missing.
class ECascadeError : public Exception
{
public:
    using Exception::Exception;
};

// While a cascaded update runs, the record checks of the data modules stay silent.
bool IsCascadeIdle();
void BeginCascade();
void EndCascade();

// One carried value. OldValues are the detail record's values before its edit, by field index; none
// for a new record.
struct TCascadeUpdate
{
    QString KeyFields;             // of the master, separated by ';'
    QList<int> KeyIndexes;         // the detail record's fields that hold the master key, in key order
    TField *SourceField = nullptr; // of the detail record
    QString TargetFieldName;
    std::optional<QVariantList> OldValues;
    bool Deleting = false;
    bool Additive = false;  // the master keeps a sum of its details
    bool MustExist = false; // a missing master is an error
};

// Moves the value out of the master of the old key and into the master of the current one. The record
// being edited in Master is left alone (a second cursor does the work then). Throws ECascadeError for a
// missing master, ERecordLocked for a master held by another user, and passes other errors on; Master's
// filter, master link, events and confirmations are restored in every case.
void UpdateRelatedRecords(TFTable &master, const TCascadeUpdate &update);

// Asks whether the record may be stored without the cascaded update; No aborts silently.
bool ConfirmSaveWithoutUpdate(const QString &caption, const QString &tableName, const QString &errorText);
