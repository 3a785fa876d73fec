#pragma once

struct TrppInfo;

// The lists of employee cards: alone (4120; 4121 with the day it is printed for, 4122 with the days of the
// registration for social insurance), each card with one kind of its records (4100 repeated components,
// 4101 repeated deductions, 4102 repeated non-taxable parts, 4103 vacation, 4104 children, 4105 earlier
// surnames), and the cards with a change of health insurer for the employer's collective notice (4106).
bool PrepareEmployeeList(TrppInfo &info, int reportType);
