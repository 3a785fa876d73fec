#include "data/company/BackupDue.h"

namespace {
double dayValue(const QDateTime &time)
{
    if (!time.isValid())
        return 0;
    static const qint64 zeroDay = QDate(1899, 12, 30).toJulianDay();
    return double(time.date().toJulianDay() - zeroDay) + time.time().msecsSinceStartOfDay() / 86400000.0;
}
} // namespace

bool IsBackupDueAt(const QDateTime &kdyZaloha, const QDateTime &kdyPouziti, int intervalDays)
{
    return intervalDays + dayValue(kdyZaloha) < dayValue(kdyPouziti);
}
