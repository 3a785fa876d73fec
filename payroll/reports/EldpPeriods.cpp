/*
 * Clips an employment's start and end to one calendar month and counts its days, refusing a year
 * and month that make no date before any clipping.
 */
#include "payroll/reports/EldpPeriods.h"

#include "lib/util/DateRoutines.h"
#include "platform/sys/Exception.h"

namespace {
QDate firstDayOf(int rok, int mesic)
{
    const QDate first(rok, mesic, 1);
    if (!first.isValid())
        throw Exception(QStringLiteral("Chybné mzdové období %1/%2").arg(mesic).arg(rok));
    return first;
}
} // namespace

QDate EldpDatumOd(int rok, int mesic, const QDate &datum)
{
    const QDate first = firstDayOf(rok, mesic);
    return datum.isValid() && datum > first ? datum : first;
}

QDate EldpDatumDo(int rok, int mesic, const QDate &datum)
{
    // Length minus one stays inside the month: 1 April plus 30 - 1 days is 30 April.
    const QDate last = firstDayOf(rok, mesic).addDays(GetDaysInMonth(rok, mesic) - 1);
    return datum.isValid() && datum < last ? datum : last;
}

int EldpPocetDnu(const QDate &od, const QDate &doDne)
{
    if (!od.isValid() || !doDne.isValid())
        return 0;
    return int(od.daysTo(doDne)) + 1;
}
