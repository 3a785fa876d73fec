#pragma once

struct TrppInfo;

// The monthly wages each with one kind of its items below it: 4211 piece-work records, 4212 supplements,
// 4213 compensations, 4214 components, 4215 non-taxable parts, 4216 deductions, 4217 absences, 4218 other
// benefits, and 4300 the piece-work records by period and employee.
bool PrepareWagesWithItems(TrppInfo &info, int reportType);

// One list of wage items, each with its wage: 4255 the non-taxable parts by employee, 4301–4305 the
// piece-work records by day, by work, by cost centre, by activity and by job.
bool PrepareWageItemList(TrppInfo &info, int reportType);
