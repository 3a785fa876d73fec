/*
 * Holds the program's single provider registry, created on the first call.
 */
#include "reports/framework/ReportTypes.h"

TReportTypes &ReportTypes()
{
    static TReportTypes types("ReportTypes");
    return types;
}
