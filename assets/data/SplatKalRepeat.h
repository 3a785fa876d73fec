#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TdmJ;
class TFTable;

// The copies of an instalment-calendar row on a schedule of dates.

// The stored values of the row to copy (every stored field but the calendar's key and the stamp of the
// change).
struct TSplatKalVzor
{
    QString InvCislo;
    QVariantMap Hodnoty;
};
TSplatKalVzor SplatKalVzorOf(const TFTable &splatKal);

// Why copies cannot be made on these dates, or empty: a date outside the processed period (when the
// period is checked), or the first date in a closed VAT period of the company while the source row has a
// date. Nothing is made before this answers empty.
QString CheckSplatKalRepeatDates(TdmJ &dm, const QList<QDate> &dates, const QDate &sourceDate);

struct TSplatKalCopies
{
    QList<int> PorCisla;   // the numbers of the copies stored, in the order of the dates
    QStringList Failures;  // one line per date whose copy could not be stored
    bool Preruseno = false; // stopped before the last date
    bool Refused = false;   // nothing was done: the leased asset could not be held (told already)
};

// Stores one copy of Vzor for each date, numbered after the highest number of the leased asset's calendar,
// all with their leased asset's totals in one unit of work under the leased asset's record lock. A copy
// that fails is left out and the next date goes on. Step is asked after each date with the number done;
// false stops the run, and the copies made so far stay with their totals.
TSplatKalCopies RepeatSplatKal(TdmJ &dm, const TSplatKalVzor &vzor, const QList<QDate> &dates,
                               const std::function<bool(int done)> &step);
