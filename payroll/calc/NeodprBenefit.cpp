#include "payroll/calc/NeodprBenefit.h"

#include "payroll/DataModM.h"
#include "payroll/calc/PayrollSums.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

TNemDav NeodprNemDav(TdmM &dm, const TDataSet &row)
{
    const TDataSet &mzda = *dm.taMzdy;
    const auto number = [](const TDataSet &ds, const char *name) { return ds.FieldByName(QLatin1String(name))->AsFloat(); };
    const auto date = [&row](const char *name) { return row.FieldByName(QLatin1String(name))->AsDateTime().date(); };
    TNemDavVstup v;
    v.Rok = static_cast<int>(number(mzda, "Rok"));
    v.Mesic = static_cast<int>(number(mzda, "Mesic"));
    v.TypSkladby = row.FieldByName(QStringLiteral("TypSkladby"))->AsString();
    v.DatumOd = date("DatumOd");
    v.DatumDo = date("DatumDo");
    v.PrumDav = number(row, "PrumDav");
    v.HodZac = number(row, "HodZac");
    v.HodKon = number(row, "HodKon");
    v.DnyMinMes = number(row, "DnyMinMes");
    v.DnyOCR = number(row, "DnyOCR");
    v.UprZv = number(row, "UprZv");
    v.UprSn = number(row, "UprSn");
    return CalcNemDav(dm, mzda.FieldByName(QStringLiteral("Prac"))->AsString(),
                      row.FieldByName(QStringLiteral("Skladba"))->AsString(), v);
}
