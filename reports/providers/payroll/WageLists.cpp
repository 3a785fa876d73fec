/*
 * Builds one query over the monthly wages, narrows it by report type and passes it to
 * OpenAgendaQuery.
 */
#include "reports/providers/payroll/WageLists.h"

#include "reports/providers/ProviderSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

bool PrepareWageList(TrppInfo &info, int reportType)
{
    TAgendaQuery wages;
    wages.Rows =
        Sql(QStringLiteral("SELECT tV.* FROM ") + AgendaTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tV"));
    // The wages in the order of their window: by month, then employee.
    wages.OrderBy = QStringLiteral("Rok, Mesic, Prac");
    // 4201 adds no condition and falls through the chain; a type outside the three is refused
    // before anything is opened.
    if (reportType == 4220)
        wages.Own = Sql(QStringLiteral("(NVDny>0)"));
    else if (reportType == 4221)
        wages.Own = Sql(QStringLiteral("(NVZa>0)"));
    else if (reportType != 4201)
        return false;
    return OpenAgendaQuery(info, wages);
}
