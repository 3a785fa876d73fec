#pragma once

#include "platform/sys/Registry.h"

class TdmM;

// What the payroll report functions read of the running program; main fills it.
struct TPayrollReportSources
{
    // The payroll module of the open company; the functions give the error result without one.
    static TSlot<TdmM *()> Module;
};

// The payroll module of the open company; throws when none is open.
TdmM &PayrollReportModule();
