#pragma once

struct TrppInfo;

// The table of worked time and compensations (4219): a line per selected wage with its days and hours
// worked, gross pay, excused absence and excluded days, and the days and hours of its compensations, the
// hours of its supplements and the days of its absences; by cost centre, period and surname.
bool PrepareWorkedTime(TrppInfo &info);
