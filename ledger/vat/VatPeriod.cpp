/*
 * Derives the return layout and the VAT periods from the dates passed in; today's date is a
 * parameter, so the results do not depend on the clock.
 */
#include "ledger/vat/VatPeriod.h"

#include "lib/util/DateRoutines.h"

QString GetVerzePriznani(const QDate &datumOd)
{
    // An invalid date has year 0 in Qt and so falls to "10".
    if (datumOd.year() < 2001)
        return QStringLiteral("10");
    // The day the EU layout came into force, as a date: a date text would depend on the system's format.
    if (datumOd < QDate(2004, 5, 1))
        return QStringLiteral("11");
    return QStringLiteral("13");
}

namespace {

// Integer division groups the months by three: March gives 2 / 3 + 1 = 1, April 3 / 3 + 1 = 2.
int periodQuarterOf(const QDate &d)
{
    return (d.month() - 1) / 3 + 1;
}

} // namespace

TVatPeriod GetVychoziObdobiDPH(const QDate &today, bool ctvrtletni)
{
    if (ctvrtletni) {
        const int quarter = periodQuarterOf(today);
        // In February 2026 the quarter is 1, so quarter 4 of 2025 is proposed.
        const int year = quarter == 1 ? today.year() - 1 : today.year();
        const int previous = quarter == 1 ? 4 : quarter - 1;
        return {GetQuarterStart(year, previous), GetQuarterEnd(year, previous)};
    }
    // addMonths clips a day the shorter month lacks: 31 March 2026 becomes 28 February, still the
    // right month.
    const QDate month = today.addMonths(-1);
    const QDate first(month.year(), month.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

TVatPeriod GetNoveObdobiDPH(const QDate &datumDo, bool ctvrtletni, const QDate &obdobiDPHOd)
{
    TVatPeriod p;
    p.Od = datumDo.addDays(1);
    if (ctvrtletni)
        p.Do = GetQuarterEnd(p.Od.year(), periodQuarterOf(p.Od));
    else
        p.Do = QDate(p.Od.year(), p.Od.month(), 1).addMonths(1).addDays(-1);
    if (obdobiDPHOd.isValid() && obdobiDPHOd > p.Do)
        p.Do = obdobiDPHOd;
    return p;
}
