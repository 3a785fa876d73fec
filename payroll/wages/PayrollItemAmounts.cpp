#include "payroll/wages/PayrollItemAmounts.h"

#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollSums.h"

double TPayrollItemAmounts::PriplatekCastka(const QString &typSkladby, double hod, double sazba,
                                            double prumVydelek) const
{
    return CalcPriplatekCastka(typSkladby, hod, sazba, prumVydelek);
}

double TPayrollItemAmounts::NeodprPracDny(TdmM &dm, int klicMzdy) const
{
    return SumPracDnyNeodpr(dm, klicMzdy);
}
