#include "reports/providers/payroll/RegisterPayrollReports.h"

#include "reports/framework/ReportTypes.h"
#include "reports/providers/payroll/PensionRecordYears.h"

void RegisterPayrollReports()
{
    // the yearly insurance table of the pension record
    ReportTypes().Register(4260, PrepareEldpYearList);
}
