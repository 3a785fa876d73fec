#pragma once

#include "reports/providers/payroll/TskpList.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class TdmM;
struct TMzdyZakon;
struct TrppInfo;

// The employer's annual settlement of the employees' tax advances: the wages with advance tax summed per
// employee as for the income certificate, with the non-taxable amounts per kind from the wages' items and
// the cards' yearly items.

struct TRocniZuctovaniRow
{
    QString Prac;
    double UhrnPrijZC = 0, Pojistne = 0, ZaklDane = 0, NezdC = 0, Duchod = 0;
    double ManzelMes = 0, ManzelC = 0, CInvMes = 0, CInvC = 0, PInvMes = 0, PInvC = 0, ZtppMes = 0, ZtppC = 0;
    double StudentMes = 0, StudentC = 0, DarC = 0, UrokUverMes = 0, UrokUverC = 0, PenzPojMes = 0, PenzPojC = 0;
    double ZivPojMes = 0, ZivPojC = 0, OdboryC = 0, NezdCastkyCelkem = 0;
    double DanZvyh = 0, DanSlevy = 0, DanBonusy = 0, ZalohaNaDan = 0;
    // Every monthly non-taxable amount agreed with the statutory one, and no item of kind M or R.
    bool NezdCIsOK = true;
};

// A non-taxable item: of a wage (its amount) or of a card's year (its yearly amount).
struct TNezdItem
{
    QString Typ;
    double Castka = 0;
};

// The legal figures the settlement reads.
struct TZuctovaniZakon
{
    std::function<TMzdyZakon(int rok, int mesic)> Mzdy;
    // The statutory yearly non-taxable amount of a kind (its first character) in a year; 0 for others.
    std::function<double(const QString &typ, int rok)> RocniNezd;
};

// Whether a monthly item agrees with the statutory monthly amount M of its kind: a kind without one always
// does; a child's (D) amount is a whole multiple of M; any other equals M exactly. An OK already lost stays.
void CheckNezdCastka(const QString &typ, double mesicni, bool &ok, double castka);

// The three passes: the wages (ordered by employee, year and month; `wageItems` by the wage's Klic), the
// employee cards with their yearly items (`yearlyItems` by Prac, only those of `year`), then the totals.
QList<TRocniZuctovaniRow> RocniZuctovani(const QList<TTskpRecord> &mzdy, const QMap<int, QList<TNezdItem>> &wageItems,
                                         const QList<TTskpRecord> &zamestnanci,
                                         const QMap<QString, QList<TNezdItem>> &yearlyItems, int year,
                                         const TZuctovaniZakon &zakon);

// The settlement sheet of a row (the sums with the card's name and address).
QString FillDPFOZ54601V10(TdmM &dm, const TTskpRecord &row);

// The reports: the settlement rows of the period's year in the form window, and printed.
bool PrepareRocniZuctovaniForm(TrppInfo &info);
bool PrepareRocniZuctovaniList(TrppInfo &info);
