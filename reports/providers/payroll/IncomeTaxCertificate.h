#pragma once

#include "reports/providers/payroll/TskpList.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class TdmM;
struct TMzdyZakon;
struct TrppInfo;

// The yearly certificate of an employee's taxable income: the wages with advance tax summed per employee,
// and the children for whom the relief is claimed.

// A period of a whole calendar year.
bool IsCelyRok(const QDate &od, const QDate &doDne);
// True for a whole year; otherwise asks whether to go on with another period (No is the default).
bool CheckRokObdobi(const QDate &od, const QDate &doDne);

// The yearly sums of one employee.
struct TDanPrijmyRow
{
    QString Prac;
    double UhrnPrijZC = 0;
    QString ZuctovanoOd, ZuctovanoDo; // the first and the last wage period summed, "3.2006"
    double Pojistne = 0, ZaklDane = 0, DanZvyh = 0, DanSlevy = 0, DanBonusy = 0, ZalohaNaDan = 0;
};
// What one wage adds (its row of MMZDY; `zakon` the legal figures of its month).
TDanPrijmyRow DanPrijmyOfWage(const TTskpRecord &mzda, const TMzdyZakon &zakon);
// The wages (ordered by employee, year and month) summed per employee, in the order of the wages.
QList<TDanPrijmyRow> SumDanPrijmy(const QList<TTskpRecord> &mzdy, const std::function<TMzdyZakon(int rok, int mesic)> &zakon);

// The children of every employee who claim the relief and were born by the end of the period, with the
// first and last month of the claim ("4.06"): columns Prac, Jmeno, RC, Narozeni, UplatneniOd, UplatneniDo.
TTskpList ClaimingChildren(TdmM &dm, const QDate &od, const QDate &doDne);

// The window's list: one row per employee of the sums, with the card's names and address.
TTskpList DanPrijmyList(TdmM &dm, const QList<TDanPrijmyRow> &sums);

// Who made the form and when.
struct TTskpAuthor
{
    QString Vyhotovil;
    QDate Dnes;
};
// The certificate of version 13 or 14 for a row of the list and its children (the first five are
// written); `year` is the year of the period's start.
QString FillDPFOZ5460(int version, TdmM &dm, const TTskpRecord &row, const QList<TTskpRecord> &deti, int year,
                      const TTskpAuthor &author);

// The reports: the list of the period's employees in the form window for version 13 or 14, and the
// yearly sums printed.
bool PrepareDanPrijmyForm(TrppInfo &info, int version);
bool PrepareDanPrijmyList(TrppInfo &info);
