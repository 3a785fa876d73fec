#include "reports/providers/ReportProviders.h"

#include "reports/framework/ReportTypes.h"
#include "reports/providers/accounting/AccountReports.h"
#include "reports/providers/accounting/JournalReports.h"
#include "reports/providers/accounting/LedgerReports.h"
#include "reports/providers/accounting/StatementReports.h"
#include "reports/providers/stock/InvoiceReports.h"

void RegisterReportTypes()
{
    if (ReportTypes().Find(2800))
        return;
    RegisterJournalReports();
    RegisterLedgerReports();
    RegisterAccountReports();
    RegisterStatementReports();
    RegisterInvoiceReports();
}
