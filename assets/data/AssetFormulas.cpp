#include "assets/data/AssetFormulas.h"

#include "data/LegalLookups.h"
#include "lib/util/Rounding.h"

namespace {

double percentOf(long double part, long double whole)
{
    return whole == 0 ? 0.0 : static_cast<double>(part / whole * 100);
}

} // namespace

double CalcMajetekDanovaVstupniCenaZvysena(double cena, double techZhodnoceni)
{
    return static_cast<double>(static_cast<long double>(cena) + techZhodnoceni);
}

double CalcMajetekUcetniVstupniCenaZvysena(double cena, double techZhodnoceni)
{
    return CalcMajetekDanovaVstupniCenaZvysena(cena, techZhodnoceni);
}

double CalcMajetekDanoveOdepsanoProcent(double odepsano, double zvysenaCena)
{
    return percentOf(odepsano, zvysenaCena);
}

double CalcMajetekUcetneOdepsanoProcent(double odepsano, double zvysenaCena)
{
    return percentOf(odepsano, zvysenaCena);
}

double CalcMajetekDanovaZustatkovaCena(double zvysenaCena, double odepsano)
{
    return static_cast<double>(static_cast<long double>(zvysenaCena) - odepsano);
}

double CalcMajetekUcetniZustatkovaCena(double zvysenaCena, double odepsano)
{
    return CalcMajetekDanovaZustatkovaCena(zvysenaCena, odepsano);
}

double CalcMajetekDanovaZustatkovaCenaProcent(double odepsanoProcent)
{
    return static_cast<double>(100.0L - odepsanoProcent);
}

double CalcMajetekUcetniZustatkovaCenaProcent(double odepsanoProcent)
{
    return CalcMajetekDanovaZustatkovaCenaProcent(odepsanoProcent);
}

double CalcMajetekOdpisySazbaOdpisu(double castka, double zvysenaCena)
{
    if (zvysenaCena == 0)
        return 0;
    return static_cast<double>(RoundEx(-2, static_cast<long double>(castka) / zvysenaCena * 100));
}

QDate CalcMajetekAktDatumProOdpSazby(const QDate &datumZarazeni, int rokOdepisovani)
{
    if (!datumZarazeni.isValid())
        return {};
    const int year = datumZarazeni.year() + rokOdepisovani - 1;
    int day = datumZarazeni.day();
    if (datumZarazeni.month() == 2 && day == 29 && !QDate::isLeapYear(year))
        day = 28;
    return QDate(year, datumZarazeni.month(), day);
}

QString CalcMajetekTypNazev(const QString &typ)
{
    if (typ == u"H")
        return QStringLiteral("Hmotný majetek");
    if (typ == u"N")
        return QStringLiteral("Nehmotný majetek");
    if (typ == u"D")
        return QStringLiteral("Drobný dlouhodobý hmotný majetek");
    return {};
}

QString CalcMajetekZpusobDanOdepisovaniNazev(const QString &zpusob)
{
    if (zpusob == u"R")
        return QStringLiteral("Rovnoměrné odepisování");
    if (zpusob == u"Z")
        return QStringLiteral("Zrychlené odepisování");
    if (zpusob == u"N")
        return QStringLiteral("Neodepisovat");
    return {};
}

QString CalcMajetekZpusobUcOdepisovaniNazev(const QString &zpusob)
{
    if (zpusob == u"R")
        return QStringLiteral("Rovnoměrné odepisování");
    if (zpusob == u"Z")
        return QStringLiteral("Zrychlené odepisování");
    if (zpusob == u"D")
        return QStringLiteral("Rozdělením na stejné díly");
    return {};
}

QString CalcMajetekOdpisovaSkupinaNazev(const QDate &datumPorizeni, const QDate &aktDatum, const QString &skupina,
                                        int zvyseniSazProc)
{
    if (!datumPorizeni.isValid())
        return {};
    return GetOdpSazbyNazev(skupina, zvyseniSazProc, aktDatum);
}

double CalcDrobMajCelkovaCena(double jednCena, double mnozstvi)
{
    return static_cast<double>(static_cast<long double>(jednCena) * mnozstvi);
}

double CalcDrobMajZustatkovaCena(const QDate &datumVyrazeni, const QDate &datumUctOdpisu, double celkovaCena,
                                 double castkaOdpisu)
{
    if (datumVyrazeni.isValid())
        return 0;
    if (datumUctOdpisu.isValid())
        return static_cast<double>(static_cast<long double>(celkovaCena) - castkaOdpisu);
    return celkovaCena;
}

double CalcLeasingZauctovanoCelkemProc(double zauctovano, double cena)
{
    return percentOf(zauctovano, cena);
}

double CalcLeasingPrenesenoDoPZCelProc(double preneseno, double cena)
{
    return percentOf(preneseno, cena);
}

double CalcLeasingSplatka(double castka, double dph, double castkaFinCin, double dphFinCin)
{
    return static_cast<double>(static_cast<long double>(castka) + dph + castkaFinCin + dphFinCin);
}

double CalcLeasingKUhrade(double castka, double dph, double castkaFinCin, double dphFinCin, double zaloha)
{
    return static_cast<double>(static_cast<long double>(castka) + dph + castkaFinCin + dphFinCin - zaloha);
}
