#pragma once

#include "reports/providers/payroll/TskpList.h"

#include <QDate>

class TdmM;
struct TrppInfo;

// The employer's pension-insurance record sheet of an employee and year, filled from a row of the list of
// employee-years (the yearly insurance table joined with the employee card); `periodFrom` is the start of
// the report's period, which gives the sheet's year and whether the start of employment is stated.
QString FillELDP(TdmM &dm, const TTskpRecord &row, const QDate &periodFrom);

// The five digits of a postcode written with or without a blank after the third.
QString EldpPsc(const QString &psc);

// The report: the employee-years of the selected wages in the form window, with the year shown.
bool PrepareEldpForm(TrppInfo &info);
