#pragma once

#include "data/CompanyContext.h"
#include "platform/db/TDataSet.h"
#include "platform/sys/Registry.h"

#include <QString>

class TdmAbs;
class TField;
class TFTable;

// What the data modules need of the run's objects: the logged-on user and the program-wide module.
// Whoever creates the modules fills it (the shell at start-up, a test); a slot nobody filled is an error
// naming it when a module asks it.
class TDataModuleContext
{
public:
    // The logged-on user: the id stamped into records, and the name of the user's settings file.
    TSlot<int()> UserId{"TDataModuleContext::UserId"};
    TSlot<QString()> UserIniName{"TDataModuleContext::UserIniName"};

    // The program-wide module's field catalogue (a field a duplicated record does not take over) and
    // table labels.
    TSlot<bool(const TField &)> IsFieldReadOnly{"TDataModuleContext::IsFieldReadOnly"};
    TSlot<QString(const TFTable &)> TableDisplayLabel{"TDataModuleContext::TableDisplayLabel"};

    // The report of a key violation on storing, in the system's own words.
    TSlot<void(TDataSet &, EDatabaseError &, TDataAction &)> HandleKeyViolation{
        "TDataModuleContext::HandleKeyViolation"};

    // The module whose system events (period guard, stamping, owner of a new record) every table of every
    // module runs: the program-wide module once it is made. Until then (while it is made itself) a module
    // runs its own.
    TdmAbs *SystemModule = nullptr;

    // The open company, the user and the program-wide parts the company modules' rules read.
    TCompanyContext Company;
};
