#pragma once

#include "platform/sys/Registry.h"
#include "reports/framework/ReportProvider.h"

// The report types: each number a definition names (`Typ`) bound to the provider that prepares its data.
// Filled when the program registers its modules, only read afterwards. Several numbers may share one
// provider; a number has one.
using TReportTypes = TRegistry<int, TReportProvider>;

// The program's registry.
TReportTypes &ReportTypes();
