#pragma once

#include "reports/providers/payroll/TskpList.h"

#include <QDate>

#include <functional>

class TdmM;
struct TrppInfo;

// The employer's monthly overview of health-insurance payments, one per insurer and month; each insurer
// has its own form, chosen by its official code.

// The insurer-months of the wages: the bases (each a whole number, halves to even) and the insurance
// recomputed from each base at the month's combined rate, summed per year, month and insurer, ordered by
// year and month. Columns Rok, Mesic, Pojistovna, Nazev, KodZP, ZaklZP, Pojistne.
TTskpList InsurerMonths(TdmM &dm, const QList<TTskpRecord> &mzdy,
                        const std::function<double(int rok, int mesic, double zaklad)> &pojistne);

// What the overview says.
struct TZPPrehled
{
    QString CisloPlatce, CisloPlatce2, Nazev, Sidlo, Telefon, KodZP;
    int Mesic = 0, Rok = 0, Zamestnanci = 0, Zaklad = 0, Pojistne = 0;
};
// The value text of the insurer's form; `dnes` is the date of filling.
QString CreateZPPPTskp(const TZPPrehled &prehled, const QDate &dnes);
// The overview of a row of the insurer-months.
QString FillZPPP(TdmM &dm, const TTskpRecord &row, const QDate &dnes);

// The report: the insurer-months of the selected wages in the form window.
bool PrepareZPPrehledForm(TrppInfo &info);
