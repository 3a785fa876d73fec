#include "payroll/calc/PayrollDefaults.h"

#include "payroll/calc/PayrollTexts.h"

#include <QHash>

#include <algorithm>

TMParZprNovy NovyMParZpr(const QDate &dnes)
{
    TMParZprNovy row;
    const QDate previous = dnes.addMonths(-1);
    row.Rok = previous.year();
    row.Mesic = previous.month();
    return row;
}

QVariant NavrhMParZpr(const QString &pole, const QDate &dnes)
{
    const TMParZprNovy row = NovyMParZpr(dnes);
    // The fields a settings page may ask for; the others get no proposal.
    const QHash<QString, QVariant> values = {
        {QStringLiteral("DenVyplaty"), row.DenVyplaty}, {QStringLiteral("ZaokrPrumNahr"), row.ZaokrPrumNahr},
        {QStringLiteral("UctovatZaPrac"), row.UctovatZaPrac}, {QStringLiteral("Saldo331"), row.Saldo331},
        {QStringLiteral("Saldo366"), row.Saldo366}, {QStringLiteral("DoklRadaU"), row.DoklRadaU},
        {QStringLiteral("DoklRadaP"), row.DoklRadaP}, {QStringLiteral("DoklRadaZ"), row.DoklRadaZ},
        {QStringLiteral("TydUvazDnu"), row.TydUvazDnu}, {QStringLiteral("TydUvazHod"), row.TydUvazHod},
        {QStringLiteral("ZaklDovol"), row.ZaklDovol}, {QStringLiteral("Prescas"), row.Prescas},
        {QStringLiteral("Svatek"), row.Svatek}, {QStringLiteral("Prostredi"), row.Prostredi},
        {QStringLiteral("Noc"), row.Noc}};
    return values.value(pole);
}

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
