#include "payroll/reports/PayrollReportSources.h"

#include "platform/sys/Exception.h"

TSlot<TdmM *()> TPayrollReportSources::Module("TPayrollReportSources::Module");

TdmM &PayrollReportModule()
{
    TdmM *dm = TPayrollReportSources::Module();
    if (!dm)
        throw Exception(QStringLiteral("Mzdový modul není otevřen."));
    return *dm;
}
