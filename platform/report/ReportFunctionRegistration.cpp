#include "platform/report/ReportFunctionRegistration.h"

#include "platform/report/ReportFormat.h"
#include "platform/sys/Exception.h"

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

QDate DateOf(const TReportValue &v)
{
    const QString text = v.Text.trimmed();
    if (text.isEmpty())
        return {};
    const QDate d = ReportFormat::ParseDateText(text.section(u' ', 0, 0));
    if (!d.isValid())
        throw Exception(QStringLiteral("Chybné datum: %1").arg(text));
    return d;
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
