#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TdmM;

// The averages a payroll period gives each active employee: the average hourly earnings from the wages of a
// reference period, and the daily average for sickness benefits from the wages and the wage archive of a
// reference period. A wage belongs to the period when the first day of its month lies in it. An employee
// without hours (days) in the period gets no new average: the one in the card stays.

// Called after each employee with the count done and the count of all; may let window messages through.
using TPeriodProgress = std::function<void(int done, int count)>;

// The Czech reason why the two dates make no reference period; empty when they do.
QString CheckRozhodneObdobi(const QDate &od, const QDate &doDne);

struct TPrumVydRadek
{
    QString Prac, KrestniJmeno, Prijmeni;
    double PrumVydelek = 0; // in the card now
    double ZaklPrVyd = 0;   // the card's adjustment of the base
    double OdprHod = 0, HrMz = 0, Nahr = 0;
    std::optional<double> NewPV;
};

// One row per active employee in code order, the average rounded half away to 10^Order.
std::vector<TPrumVydRadek> CalcPrumVydelky(TdmM &dm, const QDate &od, const QDate &doDne, int order,
                                           const TPeriodProgress &progress = {});

struct TPrumNemRadek
{
    QString Prac, KrestniJmeno, Prijmeni;
    double PrumerNemoc = 0; // in the card now
    double HrMz = 0, ZdanitPrijem = 0, KalDny = 0, OmluvAbsence = 0;
    std::optional<double> NewPN;
};

// The calendar days a month adds for an employee: the planning calendar's days of the month (Kal, 0 when
// the month is missing there adds nothing), less the days before the start S and after the end E when they
// fall in the month; DnyMesice is the month's length in the planning calendar the end is counted back from
// (its real length when the calendar lacks it).
double KalDnyZamestnani(double kal, double dnyMesice, int rok, int mesic, const QDate &s, const QDate &e);

// One row per active employee in code order; an employee whose absence ends unfinished on the last day of
// the end date's month is left out, his average goes on as it is.
std::vector<TPrumNemRadek> CalcPrumeryNemoc(TdmM &dm, const QDate &od, const QDate &doDne,
                                            const TPeriodProgress &progress = {});

struct TNovyPrumer
{
    QString Prac;
    double Hodnota = 0;
};

// Writes the averages into the cards and the end of the processed period into the processing parameters,
// all in one unit of work: a card that is gone or a failed write refuses with a Czech message (EAbort) and
// nothing is written.
void ZapisPrumVydelky(TdmM &dm, const std::vector<TNovyPrumer> &nove, const QDate &lastPrumVyd);
void ZapisPrumeryNemoc(TdmM &dm, const std::vector<TNovyPrumer> &nove, const QDate &lastPrumNem);

// The end of a processed period into the processing parameters' field ParField, with the values of CardField
// into the cards, all in one unit of work: a card that is gone or a failed write refuses with Refusal and
// the reason (EAbort), and nothing is written.
void ZapisZpracovaneObdobi(TdmM &dm, const char *parField, const QDate &datum, const QString &refusal,
                           const char *cardField = nullptr, const std::vector<TNovyPrumer> &nove = {});
