#pragma once

struct TrppInfo;

// The lists of monthly wages: all of the period (4201), those with unpaid leave (4220) and those whose
// employee pays the whole health insurance of some of the base (4221).
bool PrepareWageList(TrppInfo &info, int reportType);
