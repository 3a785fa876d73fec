#pragma once

#include "lib/util/ELocateEx.h"
#include "platform/db/TDataSet.h"
#include "platform/sys/Exception.h"

#include <QString>
#include <QVariant>

class TDataSource;
class TTable;

// Searches that may look past a table's master range and filter, keep the user's position and work
// while the table is being edited. Every failure becomes one of two exceptions naming the table.

class ELookupEx : public Exception
{
public:
    using Exception::Exception;
};

// The state of one LocateExStart/LocateExEnd pair; the caller sets the four requests.
struct TLocateExParams
{
    bool IgnoreMaster = false;
    bool IgnoreFilter = false;
    bool DisableControls = false;
    bool RestorePosition = false;
    TDataSource *MasterSource = nullptr; // the master source that was removed
    bool WasFiltered = false;            // the filter was on and was switched off
    TBookmark Bookmark;                  // the position to return to
};

// Prepares the table as Params asks and locates the record; the table stands on it when found. The
// caller reads the record and calls LocateExEnd in every case, also when this raised.
bool LocateExStart(TTable &dataSet, const QString &keyFields, const QVariant &keyValues, TLocateOptions options,
                   TLocateExParams &params);
void LocateExEnd(TTable &dataSet, TLocateExParams &params);

// The value(s) of ResultFields of the record whose KeyFields equal KeyValues, or Default when there
// is none or the value is null. The table's record, state and position stay as they were.
QVariant LookupEx(TTable &table, const QString &keyFields, const QVariant &keyValues, const QString &resultFields,
                  const QVariant &defaultValue, bool ignoreMaster, bool ignoreFilter);
