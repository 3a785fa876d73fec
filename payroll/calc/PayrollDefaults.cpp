#include "payroll/calc/PayrollDefaults.h"

#include "payroll/calc/PayrollTexts.h"

#include <algorithm>

std::optional<QString> NavrhTypSkladby(const QString &druhSkladby)
{
    if (druhSkladby.isEmpty())
        return std::nullopt;
    switch (druhSkladby.at(0).unicode()) {
    case u'A':
        return QStringLiteral("N");
    case u'N':
        return QStringLiteral("D");
    case u'P':
        return QStringLiteral("P");
    case u'S':
        return QStringLiteral("O");
    default:
        return std::nullopt;
    }
}

std::optional<double> NavrhNaUcet(bool mzdaNaUcet, double naUcetKarty, double kVyplate)
{
    if (!mzdaNaUcet)
        return std::nullopt;
    if (naUcetKarty != 0)
        return naUcetKarty <= kVyplate ? naUcetKarty : std::max(kVyplate, 0.0);
    return std::max(kVyplate, 0.0);
}

std::optional<QDate> NavrhNeodprDatumDo(const QDate &od, double dny)
{
    if (!od.isValid() || dny <= 0)
        return std::nullopt;
    return CalcDatumDo(od, dny);
}

std::optional<double> NavrhNeodprDny(const QDate &od, const QDate &doDne)
{
    if (!od.isValid() || !doDne.isValid())
        return std::nullopt;
    return CalcDnyOdDo(od, doDne);
}

std::optional<QDate> NavrhNahrDatumDo(const QDate &od, double dny)
{
    if (!od.isValid())
        return std::nullopt;
    return od.addDays(static_cast<qint64>(dny));
}

std::optional<double> NavrhSlozkyZaklad(const QString &typSkladby, const TZakladPremii &zaklad, double hodMzda,
                                        double mesMzda, double ukolovaMzda, double priplatky)
{
    if (typSkladby != QLatin1String("P"))
        return std::nullopt;
    double sum = 0;
    if (zaklad.HodM)
        sum += hodMzda;
    if (zaklad.MesM)
        sum += mesMzda;
    if (zaklad.UkolM)
        sum += ukolovaMzda;
    if (zaklad.Pripl)
        sum += priplatky;
    return sum;
}
