#pragma once

struct TrppInfo;

// The absences of the selected wages with their wage (4222 in the wages' order, 4223 by employee, 4224 by
// wage component, 4225 by cost centre), and the monthly statistics of the sickness-insurance statement
// (4226): per year and month the assessment base, the insured employees, the insurance, and the days,
// amounts and counts of sickness, care of a family member, maternity and compensatory benefits.
bool PrepareAbsenceList(TrppInfo &info, int reportType);
bool PrepareSicknessStatistics(TrppInfo &info);
