#pragma once

#include "payroll/calc/SicknessBenefit.h"

class TdmM;
class TDataSet;

// The sickness benefit of an absence line of the wage the module's wage table stands on: the line's days,
// averages and adjustments with the wage's employee and month.
TNemDav NeodprNemDav(TdmM &dm, const TDataSet &row);
