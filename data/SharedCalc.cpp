#include "data/SharedCalc.h"

#include "lib/util/QGGenUtils.h"
#include "lib/util/Rounding.h"

#include <QLocale>

#include <cmath>

double Sum3(double a, double b, double c)
{
    return a + b + c;
}
double Sum5(double a, double b, double c, double d, double e)
{
    return a + b + c + d + e;
}
double CalcKUhrade(double celkem, double vyrovnano)
{
    return celkem - vyrovnano;
}
double CalcKUhradeVlastni(double celkem, double vyrovnano)
{
    return celkem - vyrovnano;
}
double CalcKUhradePoZalohach(double celkem, double zalohy)
{
    return celkem - zalohy;
}
double CalcRozdil(double a, double b, double c)
{
    return a - b - c;
}
double CalcRozdilObracene(double a, double b)
{
    return b - a;
}
double CalcCenaPolozky(double a, double b)
{
    return a * b;
}
double CalcCenaPohybu(double a, double b)
{
    return a * b;
}
double CalcSignedCena(bool prijem, double a, double b)
{
    return prijem ? a * b : -(a * b);
}

double CalcMnozstviZakl(int smerToku, double mnozstvi, double zaklJednVJedn)
{
    return mnozstvi * smerToku * zaklJednVJedn;
}

// A receipt makes no profit; an issue earns its unit price per base unit less the stock price.
double CalcZiskJedn(int smerToku, double jednotkovaCena, double skladovaCena, double zaklJednVJedn)
{
    if (smerToku >= 0)
        return 0;
    return jednotkovaCena / zaklJednVJedn - skladovaCena;
}

double CalcZiskCelkem(int smerToku, double ziskJedn, double mnozstvi, double zaklJednVJedn)
{
    if (smerToku >= 0)
        return 0;
    return ziskJedn * mnozstvi * zaklJednVJedn;
}

double CalcPoSleve(double procento, double castka)
{
    return castka * (1 - procento / 100);
}

// The item's base plus its share of the document's extra costs, per unit.
double CalcNakupniCena(bool perUnit, double nakladyDokladu, double zakladDokladu, double zakladPolozky, double mnozstvi,
                       double zaklJednVJedn)
{
    const double share = zakladDokladu == 0 ? 0 : nakladyDokladu * (zakladPolozky / zakladDokladu);
    const double s = zakladPolozky + share;
    if (mnozstvi == 0)
        return s;
    return perUnit ? std::fabs(s / mnozstvi) : std::fabs(s / (mnozstvi * zaklJednVJedn));
}

double CalcCelkemRound(double a, double b)
{
    return double(RoundEx(-2, static_cast<long double>(a) * b));
}

double CalcZaokrouhleni(bool ciziMena, double kUhrade, double bezOznaceni, double celkemTabDph, double zalohy)
{
    if (ciziMena || (bezOznaceni == 0 && celkemTabDph == 0))
        return 0;
    return double(RoundEx(-2, static_cast<long double>(kUhrade) - celkemTabDph - bezOznaceni + zalohy));
}

double RoundPrice(int order, bool roundUp, double price)
{
    return double(roundUp ? RoundUpEx(order, price) : RoundEx(order, price));
}

double CalcProdejniCena(int order, bool roundUp, double nakupniCena, double marze, double prirazka)
{
    return RoundPrice(order, roundUp, nakupniCena * (1 + marze / 100) + prirazka);
}

double CalcDph(bool fromTotal, bool up, bool slovensko, double sazba, double castka, bool whole, int order)
{
    return fromTotal ? CalcDphFromCelkem(up, slovensko, whole, sazba, castka, order)
                     : CalcDphFromZaklad(up, slovensko, whole, sazba, castka, order);
}

int GetZnamenkoUctu(const QString &typUctu, double psMD, double obratMD, double psD, double obratD)
{
    const bool debitSide = psMD + obratMD >= psD + obratD;
    QString typ = typUctu;
    if (typ == QLatin1String("R"))
        typ = debitSide ? QStringLiteral("A") : QStringLiteral("P");
    return typ == QLatin1String("P") || typ == QLatin1String("V") ? -1 : 1;
}

QString JoinWithSpaces(const QString &a, const QString &b, const QString &c, const QString &d)
{
    const QString ab = QString(a + QLatin1Char(' ') + b).trimmed();
    const QString abc = QString(ab + QLatin1Char(' ') + c).trimmed();
    return QString(abc + QLatin1Char(' ') + d).trimmed();
}

QString JoinTrimmed(const QString &a, const QString &b)
{
    return a.trimmed() + b.trimmed();
}
QString StrConcat(const QString &a, const QString &b)
{
    return a + b;
}
bool IsEmptyStr(const QString &s)
{
    return s.isEmpty();
}

QString GetDayOfWeekName(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat);
}
