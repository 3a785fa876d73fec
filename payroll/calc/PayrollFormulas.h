#pragma once

#include "payroll/calc/PayrollLegal.h"

#include <QString>

#include <optional>
#include <vector>

// The formulas of the monthly wage, one step each, on values. Amounts are crowns; "half away" rounds to a
// whole number with halves away from zero, "up" away from zero and "down" toward zero, to whole crowns.

// The codes of a worker category that choose the insurance rules.
struct TKategorieOdvodu
{
    QString ZdrPoj; // health: "M" minimum base, "D" reduced base, "0"/"R" none, other: the income
    QString SocPoj; // social: "M" minimum base, "D" reduced base, "0"/"R" none, "P" the income, other none
    QString Nem;    // sickness insurance: "A" or empty insured, "P" insured from the minimum income, other not
};

// Monthly tariff per hour to hundredths; 0 without hours.
double CalcMesicniPrumer(double hodVMes, double mesTarif);
double CalcOdpracovaneD(double dnyVMes, double dnyNahrad, double neodprPracDny);
double CalcOdpracovaneH(double odpracovaneD, double denniUvazek);
// Hours at the hourly tariff and under the monthly one: the worked hours for the only tariff, the worked
// hours less the other's hours for both, else 0; not rounded.
double CalcHodinovaMzdaH(double mesicniMzdaH, double odpracovaneH, double mesTarif, double hodTarif);
double CalcMesicniMzdaH(double hodinovaMzdaH, double odpracovaneH, double mesTarif, double hodTarif);
double CalcHodinovaMzda(double hodTarif, double hodinovaMzdaH);
// The tariff itself for the month's full hours, else the hours at the hourly average; 0 without hours.
double CalcMesicniMzda(double hodVMes, double mesTarif, double mesicniMzdaH);
double RoundUkolovaMzda(double ukolovaMzda);
double CalcCelMzdaHMU(double hodMzda, double mesMzda, double ukolMzda);
double CalcHrubaMzda(double priplatky, double celMzdaHMU, double nahrady, double slozky, double zdanitPrijem);

// The minimum base's share of the unpaid-leave days; 0 without days or calendar days.
double CalcNVZakladDny(double kalDny, double nvDny, double minZaklad);
// Health base of the category for a month of DnyMesice calendar days, with the month's parameters.
double CalcZaklZP(const TKategorieOdvodu &kategorie, int dnyMesice, double hruba, double zdanitPrijem, double nvDny,
                  double vylouceneDoby, double neprKalDny, const TParRok &mesic);
// The part of the health base on which the employee pays the whole rate.
double CalcNVZa(const TKategorieOdvodu &kategorie, double hruba, double zdanitPrijem, double zaklZP, bool nvOdvZa,
                double nvZaklad);
double CalcZaklSP(const TKategorieOdvodu &kategorie, double hruba, double zdanitPrijem, const TParRok &mesic);
double CalcZPZamestnanec(double zaklad, double nvZa, double sazbaZamestnanec, double sazbaZamestnavatel);
double CalcSPZamestnanec(double zaklad, double sazba);
double CalcZPCelkem(double zaklad, double sazbaZamestnanec, double sazbaZamestnavatel);
double CalcZPPodnik(double zaklad, double sazbaZamestnanec, double sazbaZamestnavatel, double zpZamestnanec);
double CalcSPPodnik(double zaklad, double sazbaZamestnavatel);

double CalcZakladDane(double hruba, double zp, double sp, double nvCastka, double zvyseni);
// The wage's tax-type proposal: none without a declaration given, "Z" for a signed one, else "S" while the
// withholding limit of 1 January reaches the gross pay.
QString CalcNavrhTypDan(std::optional<bool> prohlaseni, double limitLeden, double hruba);
// The estimate's: "Z" for a signed declaration (a missing one counts as not signed) or a gross pay above
// the limit, else "S".
QString GetNavrhTypDan(bool prohlaseni, double limitLeden, double hruba);
double CalcZaklDanSn(double zakladDane, double nezdCastky);
// Advance ("Z") above 100: up to whole hundreds; withholding ("S") above 0: down to crowns; else the
// base when positive.
double RoundZakladDane(const QString &typDan, double zaklad);
// Tax of the month before credits, from the month's withholding limit and rates and the year's bands.
double CalcMesicniDan(const QString &typDan, bool prohlaseni, double hruba, double zakladRound, const TParRok &mesic,
                      const std::vector<TZalDan> &pasma);

struct TSlevyABonus
{
    double Sleva = 0;      // credits used against the tax
    double SlevaDeti = 0;  // child credit used against the tax
    double Bonus = 0;      // child credit paid out
};
struct TSlevyVstup
{
    int Rok = 0;
    double DnyVMes = 0, HodVMes = 0, OdpracovaneH = 0;
    double DanZvyh = 0;           // child credit of the month
    double DanSleva = 0;          // other credits of the month
    double Hruba = 0;
    double Dan = 0;               // tax before credits
    double KraceniMinMzdy = 0;    // per cent by which the minimum income of 2005 is reduced
};
// Credits and bonus; the minimum income of 2005 is the month's minimum base for the worked share of an
// 8-hour day, in other years half the minimum base of 1 January, truncated.
TSlevyABonus CalcSlevyABonus(const TSlevyVstup &vstup, const TMzdyZakon &zakon);
double CalcDanPoSlevach(double dan, double bonus, double slevaDeti, double sleva);

double CalcCistaMzda(double hruba, double zp, double sp, double dan, double rocniVyuct);
double CalcSrazkyCelkem(double srazky, double zaloha);
struct TDobirka
{
    double Dobirka = 0; // amount to pay
    double Dluh = 0;    // what the bank transfer exceeds it by
};
TDobirka CalcDobirka(double cista, double srazky, double zaloha, double neodpr, double davky, double naUcet);
double CalcVyplata(double cista, double srazky, double neodpr, double davky);
double CalcDobirkaVHotovosti(double dobirka, double naUcet);

// Further formulas of the wage items, averages and accident insurance.
double CalcPriplatekCastka(const QString &typ, double hod, double sazba, double prumVydelek);
double CalcNahradaCastka(double prumVydelek, double hod);
double CalcSlozkaCastka(const QString &typ, double zaklad, double sazba);
double CalcSoucin(double a, double b);
double CalcPodil(double castka, double delitel);
// (Amount + addition − subtraction) / divisor half away to 10^Order; 0 for a zero divisor.
double CalcPrumerRadu(int order, double castka, double pricist, double odecist, double delitel);
double CalcDenniPrumer(double castka, double castkaVyloucena, double dny, double dnyVyloucene);
// Base × rate per mille, rounded to 10^Order down (0), half away (1) or up (2), at least the minimum.
double CalcZakPojisteni(int order, int typZaokrouhleni, double zaklad, double sazbaPromile, double minimum);
double CalcCelkemVybrano(double vybrano, double proplaceno);
double CalcZbyvaDovolene(double narok, double prevedeno, double vybranoCelkem);
// The value for the benefit absence types N, O, C, M, P, V, U (sickness: N and U), else 0.
double DnyPodleTypuDavky(const QString &typ, double hodnota);
double DnyPodleTypuNemoc(const QString &typ, double hodnota);
double GetDnyDovolene(const QString &typ, double hodnota);
double GetDnyProplacene(const QString &typ, double hodnota);

// The yearly allowance of a kind (Z, D, N, C, P, T, S) from the parameters of 1 January; 0 otherwise.
double GetRocniSlevaCastka(const QString &druh, int rok, const TParRok &leden);
double GetMesicniNezdCastka(const QString &druh, int rok, const TParRok &leden);
// 75 when the full-disability rows are positive, else 50 for partial disability, else 0.
double GetKraceniMinMzdy(double sumaPlnaInvalidita, double sumaCastecnaInvalidita);

// A standing non-taxable part of an employee (MOPNEZDC) for the monthly sums.
struct TNezdCastka
{
    QString Typ;
    double MesCastka = 0;
};
// The monthly deductions: up to 2004 of all kinds, in 2005 all but the child, from 2006 all but the credits.
double SumMesicniOdpocty(int rok, const std::vector<TNezdCastka> &radky);
double SumMesicniSlevaDeti(int rok, const std::vector<TNezdCastka> &radky);
double SumMesicniSlevy(int rok, const std::vector<TNezdCastka> &radky);
