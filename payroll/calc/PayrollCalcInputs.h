#pragma once

#include "payroll/checks/WageCalcInputs.h"

// What the record checks of the wage and its items hold the entered values against, from the wage
// calculation on the current rows of the payroll module.
class TPayrollCalcInputs : public TWageCalcInputs
{
public:
    TMzdaProposals MzdaProposals(TdmM &dm) const override;
    // The benefit of the current absence line; a small organisation computes none, so its amount stands.
    double NeodprCastkaPr(TdmM &dm) const override;
    QString ChybaDruhuMzdy(TdmM &dm, const QString &skladba) const override;
    QString NezdCTypNazev(const QString &typ) const override;
    double MesicniNezdCastka(TdmM &dm, const QString &typ, int rok) const override;
    double SlozkaCastka(const QString &typ, double zaklad, double sazba) const override;
    double SumDovolenaDoMesice(TdmM &dm, const QString &prac, int rok, int mesic) const override;
    double PuvodniNahradaDny(TdmM &dm) const override;
};
