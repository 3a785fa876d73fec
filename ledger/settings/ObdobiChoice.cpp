#include "ledger/settings/ObdobiChoice.h"

namespace ObdobiChoice {

int Of(const QDate &from, const QDate &to)
{
    if (!from.isValid() && !to.isValid())
        return Neomezene;
    if (!from.isValid() || !to.isValid())
        return None;
    const int year = from.year();
    if (from == QDate(year, 1, 1) && to == QDate(year, 12, 31))
        return Rok;
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        if (from == first && to == first.addDays(first.daysInMonth() - 1))
            return month;
    }
    return None;
}

void Period(int choice, const QDate &today, QDate &from, QDate &to)
{
    from = QDate();
    to = QDate();
    const int year = today.year();
    if (choice == Rok) {
        from = QDate(year, 1, 1);
        to = QDate(year, 12, 31);
    } else if (choice >= 1 && choice <= 12) {
        from = QDate(year, choice, 1);
        to = from.addDays(from.daysInMonth() - 1);
    }
}

} // namespace ObdobiChoice
