#pragma once

#include "platform/db/TDataSet.h"

#include <QString>

#include <functional>

class TdmAbs;
class TField;
class TFTable;

// What the data modules need of the objects that come later in the start-up (the logged-on user, the
// program-wide module, the session's aliases). The shell fills the slots when it creates the modules;
// an empty slot means "nobody there yet".
struct TDataModuleContext
{
    // The logged-on user: the id stamped into records, and the name of the user's settings file.
    std::function<int()> UserId;
    std::function<QString()> UserIniName;

    // The module whose system events (period guard, stamping, owner of a new record) every table of every
    // module runs; without one a module runs its own.
    std::function<TdmAbs *()> SystemModule;

    // The program-wide module's field catalogue and table labels.
    std::function<bool(const TField &)> IsFieldReadOnly;
    std::function<QString(const TFTable &)> TableDisplayLabel;

    // The report of a key violation on storing, in the system's own words.
    TDataSet::TDataSetErrorEvent HandleKeyViolation;

    // The session's aliases, by which SQL addresses the tables of another folder.
    std::function<void(const QString &alias, const QString &folder)> RegisterAlias;
    std::function<void(const QString &alias)> RemoveAlias;

    int CurrentUserId() const { return UserId ? UserId() : 0; }
};
