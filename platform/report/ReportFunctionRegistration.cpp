#include "platform/report/ReportFunctionRegistration.h"

#include <cmath>

namespace {
const QDate dayZero(1899, 12, 30);
}

QString ProgramFunctionVendor()
{
    return QStringLiteral("Tovrel");
}

namespace ReportArgs {
bool Are(const std::vector<TReportValue> &args, std::initializer_list<KindTest> kinds)
{
    if (args.size() != kinds.size())
        return false;
    size_t i = 0;
    for (KindTest test : kinds)
        if (!test(args[i++]))
            return false;
    return true;
}

double DayCount(const QDate &date)
{
    return double(dayZero.daysTo(date));
}

double DayCount(const QDateTime &moment)
{
    return DayCount(moment.date()) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime FromDayCount(double days)
{
    const double whole = std::trunc(days);
    const qint64 msecs = qint64(std::llround(std::fabs(days - whole) * 86400000.0));
    return QDateTime(dayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(msecs);
}
} // namespace ReportArgs
