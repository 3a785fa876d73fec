#pragma once

#include "reports/providers/payroll/TskpList.h"

#include <QDate>

class TdmM;
struct TrppInfo;

// The employer's registration of an employee for sickness insurance, filled from the employee card (a
// row of MZAMEST), the company and the payroll parameters; `vyplneno` is the date of filling.
QString FillPrihlaskaNP(TdmM &dm, const TTskpRecord &zamest, const QDate &vyplneno);

// The marital-status code of the form for the name of a status: 1 single, 2 married, 4 divorced, 5
// widowed; any other name in lower case.
QString RodinnyStavKod(const QString &nazev);

// The report: asks for the date of filling and lists the selected employee cards in the form window.
bool PreparePrihlaskaNP(TrppInfo &info);
