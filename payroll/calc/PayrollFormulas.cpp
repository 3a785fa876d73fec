#include "payroll/calc/PayrollFormulas.h"

#include "lib/util/Rounding.h"

#include <algorithm>

namespace {

double wageHalfAway(double x)
{
    return static_cast<double>(RoundHalfAway(x));
}
double wageCrowns(double x)
{
    return static_cast<double>(RoundEx(0, x));
}
double wageUp(double x)
{
    return static_cast<double>(RoundUpEx(0, x));
}
double wageDown(double x)
{
    return static_cast<double>(RoundDownEx(0, x));
}
bool isNoInsurance(const QString &code)
{
    return code == QLatin1String("0") || code == QLatin1String("R");
}
const QString kTypZaloha = QStringLiteral("Z");
const QString kTypSrazkova = QStringLiteral("S");

} // namespace

double CalcMesicniPrumer(double hodVMes, double mesTarif)
{
    return hodVMes > 0 ? wageHalfAway(mesTarif * 100 / hodVMes) / 100 : 0;
}

double CalcOdpracovaneD(double dnyVMes, double dnyNahrad, double neodprPracDny)
{
    return dnyVMes - dnyNahrad - neodprPracDny;
}

double CalcOdpracovaneH(double odpracovaneD, double denniUvazek)
{
    return odpracovaneD * denniUvazek;
}

double CalcHodinovaMzdaH(double mesicniMzdaH, double odpracovaneH, double mesTarif, double hodTarif)
{
    if (hodTarif > 0 && mesTarif == 0)
        return odpracovaneH;
    if (hodTarif > 0 && mesTarif > 0)
        return odpracovaneH - mesicniMzdaH;
    return 0;
}

double CalcMesicniMzdaH(double hodinovaMzdaH, double odpracovaneH, double mesTarif, double hodTarif)
{
    if (hodTarif == 0 && mesTarif > 0)
        return odpracovaneH;
    if (hodTarif > 0 && mesTarif > 0)
        return odpracovaneH - hodinovaMzdaH;
    return 0;
}

double CalcHodinovaMzda(double hodTarif, double hodinovaMzdaH)
{
    return wageHalfAway(hodTarif * hodinovaMzdaH);
}

double CalcMesicniMzda(double hodVMes, double mesTarif, double mesicniMzdaH)
{
    if (hodVMes == 0)
        return 0;
    if (mesicniMzdaH == hodVMes)
        return mesTarif;
    return wageHalfAway(mesicniMzdaH * CalcMesicniPrumer(hodVMes, mesTarif));
}

double RoundUkolovaMzda(double ukolovaMzda)
{
    return wageHalfAway(ukolovaMzda);
}

double CalcCelMzdaHMU(double hodMzda, double mesMzda, double ukolMzda)
{
    return wageHalfAway(hodMzda + mesMzda + ukolMzda);
}

double CalcHrubaMzda(double priplatky, double celMzdaHMU, double nahrady, double slozky, double zdanitPrijem)
{
    return wageCrowns(priplatky + celMzdaHMU + nahrady + slozky + zdanitPrijem);
}

double CalcNVZakladDny(double kalDny, double nvDny, double minZaklad)
{
    if (nvDny <= 0 || kalDny <= 0)
        return 0;
    return wageCrowns(minZaklad * nvDny / kalDny);
}

double CalcZaklZP(const TKategorieOdvodu &kategorie, int dnyMesice, double hruba, double zdanitPrijem, double nvDny,
                  double vylouceneDoby, double neprKalDny, const TParRok &mesic)
{
    if (dnyMesice <= 0)
        return 0;
    const double minZaklad = mesic.Value(QStringLiteral("ZDRMinZaklad"));
    const double minPrijem = mesic.Value(QStringLiteral("ZDRMinPrijNP"));
    const double n = dnyMesice;
    const double prijem = hruba - zdanitPrijem;
    const QString &k = kategorie.Nem;
    double pojisteny = prijem;
    if (k != QLatin1String("A") && !k.isEmpty()
        && (k != QLatin1String("P") || (n - vylouceneDoby) * minPrijem / n > prijem))
        pojisteny = 0;
    const double zaklad = pojisteny + wageCrowns(nvDny / n * minZaklad);
    const double minimum = wageCrowns((n - neprKalDny) / n * minZaklad);
    double result = zaklad;
    if (kategorie.ZdrPoj == QLatin1String("M") && zaklad < minimum)
        result = minimum;
    else if (kategorie.ZdrPoj == QLatin1String("D"))
        result = zaklad - mesic.Value(QStringLiteral("ZDRDuchodce"));
    else if (isNoInsurance(kategorie.ZdrPoj))
        result = 0;
    return std::max(result, 0.0);
}

double CalcNVZa(const TKategorieOdvodu &kategorie, double hruba, double zdanitPrijem, double zaklZP, bool nvOdvZa,
                double nvZaklad)
{
    if (kategorie.ZdrPoj != QLatin1String("M"))
        return nvOdvZa ? nvZaklad : 0;
    const double pojisteny = std::max(hruba - zdanitPrijem, 0.0);
    return nvOdvZa ? std::max(zaklZP - pojisteny, 0.0) : std::max(zaklZP - pojisteny - nvZaklad, 0.0);
}

double CalcZaklSP(const TKategorieOdvodu &kategorie, double hruba, double zdanitPrijem, const TParRok &mesic)
{
    const double prijem = wageUp(hruba - zdanitPrijem);
    const QString &s = kategorie.SocPoj;
    double result = 0;
    if (s == QLatin1String("M"))
        result = wageUp(mesic.Value(QStringLiteral("SOCMinZaklad")));
    else if (s == QLatin1String("D"))
        result = wageUp(prijem - mesic.Value(QStringLiteral("ZDRDuchodce")));
    else if (s == QLatin1String("P"))
        result = prijem;
    return std::max(result, 0.0);
}

double CalcZPZamestnanec(double zaklad, double nvZa, double sazbaZamestnanec, double sazbaZamestnavatel)
{
    if (zaklad <= 0)
        return 0;
    return wageUp((zaklad - nvZa) * sazbaZamestnanec / 100 + nvZa * (sazbaZamestnanec + sazbaZamestnavatel) / 100);
}

double CalcSPZamestnanec(double zaklad, double sazba)
{
    return zaklad > 0 ? wageUp(zaklad * sazba / 100) : 0;
}

double CalcZPCelkem(double zaklad, double sazbaZamestnanec, double sazbaZamestnavatel)
{
    return wageUp((sazbaZamestnanec + sazbaZamestnavatel) * zaklad / 100);
}

double CalcZPPodnik(double zaklad, double sazbaZamestnanec, double sazbaZamestnavatel, double zpZamestnanec)
{
    return CalcZPCelkem(zaklad, sazbaZamestnanec, sazbaZamestnavatel) - zpZamestnanec;
}

double CalcSPPodnik(double zaklad, double sazbaZamestnavatel)
{
    return wageUp(sazbaZamestnavatel * zaklad / 100);
}

double CalcZakladDane(double hruba, double zp, double sp, double nvCastka, double zvyseni)
{
    return hruba - zp - sp - nvCastka + zvyseni;
}

QString CalcNavrhTypDan(std::optional<bool> prohlaseni, double limitLeden, double hruba)
{
    if (!prohlaseni)
        return {};
    if (*prohlaseni)
        return kTypZaloha;
    return limitLeden >= hruba ? kTypSrazkova : kTypZaloha;
}

QString GetNavrhTypDan(bool prohlaseni, double limitLeden, double hruba)
{
    return prohlaseni || limitLeden < hruba ? kTypZaloha : kTypSrazkova;
}

double CalcZaklDanSn(double zakladDane, double nezdCastky)
{
    return std::max(zakladDane - nezdCastky, 0.0);
}

double RoundZakladDane(const QString &typDan, double zaklad)
{
    if (typDan == kTypZaloha && zaklad > 100)
        return 100 * wageHalfAway(zaklad / 100 + 0.49);
    if (typDan == kTypSrazkova && zaklad > 0)
        return wageHalfAway(zaklad - 0.49);
    return zaklad > 0 ? zaklad : 0;
}

double CalcMesicniDan(const QString &typDan, bool prohlaseni, double hruba, double zakladRound, const TParRok &mesic,
                      const std::vector<TZalDan> &pasma)
{
    const double limit = mesic.Value(QStringLiteral("SrazkovaDan"));
    const double sazbaDo = mesic.Value(QStringLiteral("SazZDanDoSD"));
    const double sazbaNad = mesic.Value(QStringLiteral("SazZDanNadSD"));
    const double e = zakladRound;
    TZalDan pasmo;
    FindPasmo(pasma, e * 12, pasmo);
    const double progresivni = (e - pasmo.CastkaOd / 12) * pasmo.Dan / 100 + pasmo.Rozdil / 12;
    double dan = 0;
    if (typDan == kTypSrazkova) {
        if (hruba > limit)
            dan = prohlaseni ? wageDown(progresivni) : wageDown(e * sazbaNad / 100);
        else
            dan = wageDown(e * sazbaDo / 100);
    } else if (typDan == kTypZaloha) {
        if (prohlaseni)
            dan = wageUp(progresivni);
        else if (hruba > limit)
            dan = std::max(wageUp(progresivni), wageUp(e * sazbaNad / 100));
        else
            dan = wageDown(e * sazbaDo / 100);
    }
    return wageHalfAway(std::max(dan, 0.0));
}

TSlevyABonus CalcSlevyABonus(const TSlevyVstup &v, const TMzdyZakon &zakon)
{
    TSlevyABonus r;
    if (v.DanZvyh == 0 && v.DanSleva == 0)
        return r;
    r.Sleva = std::max(std::min(v.DanSleva, v.Dan), 0.0);
    const double zbyva = std::max(v.Dan - v.DanSleva, 0.0);
    const double zvyhodneni = std::max(v.DanZvyh, 0.0);
    r.SlevaDeti = std::min(zvyhodneni, zbyva);
    double bonus = zvyhodneni - r.SlevaDeti;
    const double bonusMin = zakon.Mesic.Value(QStringLiteral("DanZvyhMin"));
    const double bonusMax = zakon.Mesic.Value(QStringLiteral("DanZvyhMax"));
    double minPrijem = 0;
    if (v.Rok == 2005) {
        const double minZaklad = zakon.Mesic.Value(QStringLiteral("ZDRMinZaklad"));
        minPrijem = v.DnyVMes != 0 ? minZaklad * v.HodVMes / (v.DnyVMes * 8) : minZaklad;
        if (v.HodVMes != 0)
            minPrijem = minPrijem * v.OdpracovaneH / v.HodVMes;
        if (v.KraceniMinMzdy > 0)
            minPrijem = (100 - v.KraceniMinMzdy) * minPrijem / 100;
    } else {
        minPrijem = wageDown(zakon.Leden.Value(QStringLiteral("ZDRMinZaklad")) / 2);
    }
    if (bonus < bonusMin || v.Hruba < minPrijem)
        bonus = 0;
    else
        bonus = std::min(bonus, bonusMax);
    r.Bonus = bonus;
    return r;
}

double CalcDanPoSlevach(double dan, double bonus, double slevaDeti, double sleva)
{
    return dan - bonus - slevaDeti - sleva;
}

double CalcCistaMzda(double hruba, double zp, double sp, double dan, double rocniVyuct)
{
    return hruba - zp - sp - dan + rocniVyuct;
}

double CalcSrazkyCelkem(double srazky, double zaloha)
{
    return srazky + zaloha;
}

TDobirka CalcDobirka(double cista, double srazky, double zaloha, double neodpr, double davky, double naUcet)
{
    const double kVyplate = cista - srazky - zaloha + neodpr + davky;
    return {std::max(kVyplate, 0.0), std::max(naUcet - kVyplate, 0.0)};
}

double CalcVyplata(double cista, double srazky, double neodpr, double davky)
{
    return cista - srazky + neodpr + davky;
}

double CalcDobirkaVHotovosti(double dobirka, double naUcet)
{
    return std::max(dobirka - naUcet, 0.0);
}

double CalcPriplatekCastka(const QString &typ, double hod, double sazba, double prumVydelek)
{
    return wageCrowns(typ == QLatin1String("P") ? sazba * hod * prumVydelek / 100 : hod * sazba);
}

double CalcNahradaCastka(double prumVydelek, double hod)
{
    return wageHalfAway(prumVydelek * hod);
}

double CalcSlozkaCastka(const QString &typ, double zaklad, double sazba)
{
    if (typ == QLatin1String("P") || typ == QLatin1String("O"))
        return wageHalfAway(zaklad * sazba / 100);
    if (typ == QLatin1String("S"))
        return wageHalfAway(-zaklad * sazba / 100);
    return 0;
}

double CalcSoucin(double a, double b)
{
    return a * b;
}

double CalcPodil(double castka, double delitel)
{
    return delitel > 0 ? castka / delitel : 0;
}

double CalcPrumerRadu(int order, double castka, double pricist, double odecist, double delitel)
{
    if (delitel == 0)
        return 0;
    return static_cast<double>(RoundEx(order, (castka + pricist - odecist) / delitel));
}

double CalcDenniPrumer(double castka, double castkaVyloucena, double dny, double dnyVyloucene)
{
    const double rozdil = dny - dnyVyloucene;
    if (rozdil == 0)
        return 0;
    return static_cast<double>(RoundEx(-2, (castka - castkaVyloucena) / rozdil));
}

double CalcZakPojisteni(int order, int typZaokrouhleni, double zaklad, double sazbaPromile, double minimum)
{
    const double pojistne = zaklad * sazbaPromile / 1000;
    double result = pojistne;
    switch (typZaokrouhleni) {
    case 0:
        result = static_cast<double>(RoundDownEx(order, pojistne));
        break;
    case 1:
        result = static_cast<double>(RoundEx(order, pojistne));
        break;
    case 2:
        result = static_cast<double>(RoundUpEx(order, pojistne));
        break;
    default:
        break;
    }
    return std::max(result, minimum);
}

double CalcCelkemVybrano(double vybrano, double proplaceno)
{
    return vybrano + proplaceno;
}

double CalcZbyvaDovolene(double narok, double prevedeno, double vybranoCelkem)
{
    return narok + prevedeno - vybranoCelkem;
}

double DnyPodleTypuDavky(const QString &typ, double hodnota)
{
    static const QStringList davky = {QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("C"),
                                      QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("V"),
                                      QStringLiteral("U")};
    return davky.contains(typ) ? hodnota : 0;
}

double DnyPodleTypuNemoc(const QString &typ, double hodnota)
{
    return typ == QLatin1String("N") || typ == QLatin1String("U") ? hodnota : 0;
}

double GetDnyDovolene(const QString &typ, double hodnota)
{
    return typ == QLatin1String("D") ? hodnota : 0;
}

double GetDnyProplacene(const QString &typ, double hodnota)
{
    return typ == QLatin1String("P") ? hodnota : 0;
}

double GetRocniSlevaCastka(const QString &druh, int rok, const TParRok &leden)
{
    if (rok <= 0 || druh.isEmpty())
        return 0;
    static const QHash<QChar, QString> sloupce = {
        {u'Z', QStringLiteral("NezdanitelneMinimum")}, {u'D', QStringLiteral("Dite")},
        {u'N', QStringLiteral("Manzelka")},            {u'C', QStringLiteral("CastInvalDuchod")},
        {u'P', QStringLiteral("InvalDuchod")},         {u'T', QStringLiteral("ZTPP")},
        {u'S', QStringLiteral("Student")}};
    const auto it = sloupce.constFind(druh.at(0));
    return it == sloupce.constEnd() ? 0 : leden.Value(*it);
}

double GetMesicniNezdCastka(const QString &druh, int rok, const TParRok &leden)
{
    return GetRocniSlevaCastka(druh, rok, leden) / 12;
}

double GetKraceniMinMzdy(double sumaPlnaInvalidita, double sumaCastecnaInvalidita)
{
    if (sumaPlnaInvalidita > 0)
        return 75;
    return sumaCastecnaInvalidita > 0 ? 50 : 0;
}

namespace {
const QStringList kSlevyOd2006 = {QStringLiteral("Z"), QStringLiteral("N"), QStringLiteral("C"),
                                  QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("S"),
                                  QStringLiteral("V"), QStringLiteral("L")};
} // namespace

double SumMesicniOdpocty(int rok, const std::vector<TNezdCastka> &radky)
{
    double sum = 0;
    for (const TNezdCastka &r : radky) {
        if (rok == 2005 && r.Typ == QLatin1String("D"))
            continue;
        if (rok >= 2006 && (r.Typ == QLatin1String("D") || kSlevyOd2006.contains(r.Typ)))
            continue;
        sum += r.MesCastka;
    }
    return sum;
}

double SumMesicniSlevaDeti(int rok, const std::vector<TNezdCastka> &radky)
{
    if (rok < 2005)
        return 0;
    double sum = 0;
    for (const TNezdCastka &r : radky)
        if (r.Typ == QLatin1String("D"))
            sum += r.MesCastka;
    return sum;
}

double SumMesicniSlevy(int rok, const std::vector<TNezdCastka> &radky)
{
    if (rok < 2006)
        return 0;
    double sum = 0;
    for (const TNezdCastka &r : radky)
        if (kSlevyOd2006.contains(r.Typ))
            sum += r.MesCastka;
    return sum;
}
