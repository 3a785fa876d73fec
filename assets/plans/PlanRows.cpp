#include "assets/plans/PlanRows.h"

#include "lib/util/DateRoutines.h"
#include "lib/util/Rounding.h"

namespace {

// Count rows of a year's amount in the months given by Month(k), k from 1; each a share rounded to
// hundredths, the last the rest, so that they add up to the amount.
void monthlyRows(std::vector<TPlanRow> &rows, double amount, int count, const std::function<QDate(int k)> &month)
{
    const long double share = RoundEx(-2, static_cast<long double>(amount) / count);
    long double left = amount;
    for (int k = 1; k <= count; ++k) {
        const long double castka = k < count ? share : RoundEx(-2, left);
        left -= castka;
        rows.push_back({LastDayOfMonth(month(k)), static_cast<double>(castka)});
    }
}

} // namespace

std::vector<TPlanRow> YearlyPlanRows(const std::vector<double> &plan, const QDate &start, const TAppliedYear &applied)
{
    std::vector<TPlanRow> rows;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const int year = start.year() + int(i);
        if (!applied(year))
            rows.push_back({QDate(year, 12, 31), plan[i]});
    }
    return rows;
}

std::vector<TPlanRow> UcOdpisyPlanRows(const std::vector<double> &plan, const QDate &start, TUcOdpisyRozpis rozpis,
                                       const TAppliedYear &applied)
{
    if (rozpis == TUcOdpisyRozpis::Rocne)
        return YearlyPlanRows(plan, start, applied);
    std::vector<TPlanRow> rows;
    const int startMonth = start.month();
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const int year = start.year() + int(i);
        if (applied(year))
            continue;
        if (rozpis == TUcOdpisyRozpis::Dvanactiny) {
            monthlyRows(rows, plan[i], 12, [&](int k) {
                const int m = (startMonth + k - 2) % 12 + 1;
                return QDate(m < startMonth ? year + 1 : year, m, 1);
            });
            continue;
        }
        const bool first = i == 0;
        const bool last = !first && i + 1 == plan.size();
        int months = first ? 13 - startMonth : last ? startMonth - 1 : 12;
        // a start in January leaves the last year no month: its amount goes over its twelve
        if (months == 0)
            months = 12;
        const int firstMonth = first ? startMonth : 1;
        monthlyRows(rows, plan[i], months, [&](int k) { return QDate(year, firstMonth + k - 1, 1); });
    }
    return rows;
}
