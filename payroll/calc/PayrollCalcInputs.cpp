#include "payroll/calc/PayrollCalcInputs.h"

#include "lib/datasets/FDBTable.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/calc/NeodprBenefit.h"
#include "payroll/calc/PayrollSums.h"
#include "payroll/calc/PayrollTexts.h"
#include "platform/db/TField.h"

#include <QDate>

namespace {

double rowNumber(const TDataSet &row, const char *name)
{
    return row.FieldByName(QLatin1String(name))->AsFloat();
}

} // namespace

TMzdaProposals TPayrollCalcInputs::MzdaProposals(TdmM &dm) const
{
    const TDataSet &mzda = *dm.taMzdy;
    const TMzdaVypocet v = VypocetMzdyZaznamu(dm, mzda);
    TMzdaProposals p;
    p.CaDluh = v.CaDluh;
    p.CaZaklZPPr = v.Navrhy.ZaklZP;
    p.CaZPZaPr = v.Navrhy.ZPZa;
    p.CaNVZaPr = v.Navrhy.NVZa;
    p.CaZaklSPPr = v.Navrhy.ZaklSP;
    p.CaSPZaPr = v.Navrhy.SPZa;
    p.CaDanPr = v.Navrhy.Dan;
    p.CaTypDanPr = v.Navrhy.TypDan;
    p.CaCistaMzda = v.CaCistaMzda;
    p.CaVyplata = v.CaVyplata;
    p.CaDobirka = v.CaDobirka;
    p.CaVHotovosti = v.CaVHotovosti;
    const int klic = static_cast<int>(rowNumber(mzda, "Klic"));
    p.DnyNeplaceneNeomluvene = SumDnyNeplaceneNeomluvene(dm, klic);
    const TVylDobyOmlAbs absence = SumVylDobyOmlAbs(dm, klic);
    p.VylDobyPr = absence.VylDoby;
    p.OmlAbsPr = absence.OmlAbs;
    p.MissingLegal = v.ChybiParametry;
    return p;
}

double TPayrollCalcInputs::NeodprCastkaPr(TdmM &dm) const
{
    const TDataSet &row = *dm.taMz2Neodpr;
    if (dm.taMParZpr->FieldByName(QStringLiteral("MalaOrg"))->AsBoolean())
        return rowNumber(row, "Castka");
    return NeodprNemDav(dm, row).Castka;
}

QString TPayrollCalcInputs::ChybaDruhuMzdy(TdmM &dm, const QString &skladba) const
{
    return GetChybaDruhuMzdy(GetSkladbyDruhSkladby(dm, skladba), GetSkladbyTypSkladby(dm, skladba), QString());
}

QString TPayrollCalcInputs::NezdCTypNazev(const QString &typ) const
{
    return GetNezdCTypNazev(typ);
}

double TPayrollCalcInputs::MesicniNezdCastka(TdmM &, const QString &typ, int rok) const
{
    return LoadMesicniNezdCastka(typ, rok);
}

double TPayrollCalcInputs::SlozkaCastka(const QString &typ, double zaklad, double sazba) const
{
    return CalcSlozkaCastka(typ, zaklad, sazba);
}

double TPayrollCalcInputs::SumDovolenaDoMesice(TdmM &dm, const QString &prac, int rok, int mesic) const
{
    return ::SumDovolenaDoMesice(dm, prac, rok, mesic);
}

double TPayrollCalcInputs::PuvodniNahradaDny(TdmM &dm) const
{
    return dm.taMz2Nahr->FieldByName(QStringLiteral("Dny"))->OldValue().toDouble();
}
