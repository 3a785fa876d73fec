#pragma once

#include "payroll/calc/PayrollFormulas.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The calculation of one monthly wage on values: from the wage's stored fields, the code-list values it
// reads and the legal figures of its month to every calculated field. It moves no data set; the wage's
// events give it the record's values and write back the stored fields it returns.

// The stored fields a user may overwrite, or the proposals of them.
struct TMzdaNavrhy
{
    double OdpracovaneD = 0, OdpracovaneH = 0, HodinovaMzdaH = 0, MesicniMzdaH = 0;
    double ZaklZP = 0, NVZa = 0, ZPZa = 0, ZaklSP = 0, SPZa = 0, Dan = 0;
    QString TypDan;
};

// The rule by which a stored field follows its proposal: while the record is edited, a field that still holds
// the last proposal takes the new one; a value typed by the user, or any value outside an edit, stays.
template <typename T>
T FollowProposal(bool edited, const T &stored, const T &lastProposal, const T &newProposal)
{
    return edited && stored == lastProposal ? newProposal : stored;
}

// The wage's entered and summed fields.
struct TMzdaVstup
{
    int Rok = 0, Mesic = 0;
    QString Titul, KrestniJmeno, Prijmeni;
    double DnyVMes = 0, HodVMes = 0, HodTarif = 0, MesTarif = 0, UkolovaMzda = 0;
    double Priplatky = 0, Nahrady = 0, Slozky = 0, ZdanitPrijem = 0;
    double FillDbl3 = 0; // days of compensations that shorten the worked time
    double NeodprPracDny = 0, NVDny = 0;
    bool NVOdvZa = false;
    double NeprKalDny = 0, VylouceneDoby = 0;
    std::optional<bool> Prohlaseni; // empty: not given
    double ZaklDanZv = 0, NezdCastky = 0, DanSleva = 0, DanZvyh = 0;
    double FillInt1 = 0; // per cent by which the minimum income for the bonus is reduced
    double RocniVyuct = 0, Zaloha = 0, Srazky = 0, Davky = 0, Neodpr = 0, NaUcet = 0;
    TMzdaNavrhy Ulozene; // the overwritable stored fields as they are
};

// What the wage reads of the code lists and the employee card (empty or 0 when missing).
struct TMzdaCiselniky
{
    TKategorieOdvodu Kategorie;
    QString NazevOdvodu;    // name of the worker category
    double KalDny = 0;      // calendar days of the month in the planning calendar
    QString NazevMesice;    // its name there
    QString NazevPojist;    // name of the health insurer
    double DenniUvazek = 0; // the employee's daily hours
};

struct TMzdaVypocet
{
    TMzdaNavrhy Ulozene;  // the overwritable stored fields after the run
    TMzdaNavrhy Navrhy;   // the proposals (the Ca…Pr fields)
    double CaMesicniPrumer = 0, CaHodMzda = 0, CaMesMzda = 0, CaUkolMzda = 0, CaCelMzdaHMU = 0, CaHrubaMzda = 0;
    double CaZPSazbaZa = 0, CaZPSazbaPo = 0, CaZPSazba = 0, CaSPSazbaZa = 0, CaSPSazbaPo = 0;
    double CaNvZaklPr = 0, CaZakladDane = 0, CaZaklDanSn = 0, CaZakladRound = 0;
    double CaDanSlevaDeti = 0, CaDanBonus = 0, CaCistaMzda = 0;
    double CaSrazkyCel = 0, CaDobirka = 0, CaDluh = 0, CaVyplata = 0, CaVHotovosti = 0;
    double CaZPZa = 0, CaSPZa = 0, CaDan = 0; // copies of the stored fields
    QString CaJmeno, CaNazevPojist, CaNazevMesice, CaNazevOdvodu, CaNazevDane;
    // Markers: empty, "!" (differs from the proposal), "R" (the category has it entered by hand) or
    // kMarkerChybiZakon (no proposal: the month lacks legal figures).
    QString CaNesouladNVZa, CaNesouladZaklZPZP, CaNesouladZaklZP, CaNesouladZP;
    QString CaNesouladZaklSPSP, CaNesouladZaklSP, CaNesouladSP;
    QString CaNesouladDanTyp, CaNesouladDan, CaNesouladTypDane;
    QString CaOrderPage = QStringLiteral("»");
    // What the month lacks: the wage then gets no insurance, tax or payout, and the wage check reports it.
    QStringList ChybiParametry;
};

// The marker of the insurance and tax groups of a wage refused for missing legal figures.
inline const QString kMarkerChybiZakon = QStringLiteral("?");

// The run. Edited: the record is being edited or inserted, so stored fields may follow their proposals;
// PosledniNavrhy: the proposals of the last run, replaced by this run's.
TMzdaVypocet VypocetMzdy(const TMzdaVstup &mzda, const TMzdaCiselniky &ciselniky, const TMzdyZakon &zakon, bool edited,
                         TMzdaNavrhy &posledniNavrhy);

// The stored summary fields written before a save (HrubaMzda, CistaMzda, FillDbl1 the bonus, FillDbl2 the
// child credit used, Dluh, Dobirka, ZaklDanSn, MzOb the month's first day, null for a year or month of 0).
struct TMzdaSouhrny
{
    double HrubaMzda = 0, CistaMzda = 0, FillDbl1 = 0, FillDbl2 = 0, Dluh = 0, Dobirka = 0, ZaklDanSn = 0;
    QDate MzOb;
};
TMzdaSouhrny UpdateMzdaSouhrny(const TMzdaVypocet &vypocet, int rok, int mesic);

// The employee card's values the net-pay estimate reads.
struct TOdhadVstup
{
    double TydUvazHod = 0, PrumVydelek = 0;
    TKategorieOdvodu Kategorie;
    bool Prohlaseni = false; // a missing declaration counts as not signed
    double SumMesicniOdpocty = 0, SumMesicniSlevy = 0, SumMesicniSlevaDeti = 0, KraceniMinMzdy = 0;
};
// Net pay of an average month at the card's weekly hours and average earnings (4.348 weeks); 0 outside years
// 1900 to 2100 and months 1 to 12, and for a month the legal figures do not cover.
double CalcOdhadCisteMzdy(const TOdhadVstup &zamest, int rok, int mesic, const TMzdyZakon &zakon);
