#pragma once

#include "payroll/wages/MzdaSums.h"

// The item amounts of the wage calculation the wage totals count with: a supplement by its type's formula,
// the absences' working days by the program calendar.
class TPayrollItemAmounts : public TWageItemAmounts
{
public:
    double PriplatekCastka(const QString &typSkladby, double hod, double sazba, double prumVydelek) const override;
    double NeodprPracDny(TdmM &dm, int klicMzdy) const override;
};
