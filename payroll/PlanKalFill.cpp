#include "payroll/PlanKalFill.h"

#include "payroll/DataModM.h"

#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/RecExists.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDate>
#include <QLocale>

int FillPlanKal(TdmM &dm, int year)
{
    TFTable &t = *dm.taPlankal;
    if (!dm.dbS())
        throw Exception(QStringLiteral("Data mezd nejsou připojena."));
    int added = 0;
    {
        // each month through the calendar's own save, whose checks show no window inside the unit: an
        // error refuses the whole fill, named in its message
        TUnattendedChecks checks;
        TUnitOfWork unit(*dm.dbS());
        for (int month = 1; month <= 12; ++month) {
            if (RecExists(t, QStringLiteral("Rok;Mesic"), QVariantList{year, month}))
                continue;
            const QDate first(year, month, 1);
            int weekdays = 0;
            int holidays = 0;
            for (QDate day = first; day.month() == month; day = day.addDays(1)) {
                if (day.dayOfWeek() > 5)
                    continue;
                ++weekdays;
                if (IsNonWorkingDay(day))
                    ++holidays;
            }
            t.Append();
            t.FieldByName(QStringLiteral("Rok"))->SetAsInteger(year);
            t.FieldByName(QStringLiteral("Mesic"))->SetAsInteger(month);
            t.FieldByName(QStringLiteral("Nazev"))->SetAsString(QLocale().standaloneMonthName(month));
            t.FieldByName(QStringLiteral("KalDny"))->SetAsFloat(first.daysInMonth());
            t.FieldByName(QStringLiteral("PracDny"))->SetAsFloat(weekdays - holidays);
            t.FieldByName(QStringLiteral("Svatek"))->SetAsFloat(holidays);
            try {
                PostWithoutConfirm(t);
            } catch (const EAbort &) {
                t.Cancel();
                const QStringList errors = checks.Take();
                if (errors.isEmpty())
                    throw;
                throw Exception(QStringLiteral("Plánovací kalendář roku %1 nelze doplnit:\r\n%2")
                                    .arg(year)
                                    .arg(errors.join(QStringLiteral("\r\n"))));
            } catch (...) {
                t.Cancel();
                throw;
            }
            ++added;
        }
        unit.Commit();
    }
    t.Refresh();
    return added;
}
