/*
 * Lists the payment orders with the name of their series and attaches their items as a detail;
 * both report types share one preparation and differ only in the order of rows.
 */
#include "reports/providers/singleentry/PaymentOrderReports.h"

#include "ledger/DataModC.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "lib/datasets/FDBTable.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

bool PreparePaymentOrders(TrppInfo &info, int reportType)
{
    TdmC &dm = AccountingReportModule(info);
    TAgendaQuery list;
    // The outer join keeps an order whose series is absent from LDOKLADY; its RadaNazev is then
    // null.
    list.Rows = Sql(QStringLiteral("SELECT t1.*, t2.Nazev AS RadaNazev FROM ") +
                    AgendaTable(info, QStringLiteral("CPREPR")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
                    AgendaTable(info, QStringLiteral("LDOKLADY")) + QStringLiteral(" t2 ON (t1.DoklRada=t2.Rada)"));
    list.Form = "TfmCPrevPrik";
    list.OrderBy = reportType == 2300 ? QStringLiteral("DoklRada, DoklCislo") : WindowIndexOrder(*dm.taPrevPrik);
    if (!OpenAgendaQuery(info, list))
        return false;
    // The detail needs the opened list in info.DataSet as its master, so it comes after
    // OpenAgendaQuery.
    AddDetailTable(info, *info.DataSet, *dm.taPrevPrikP, QStringLiteral("dsAuxDetail"), QStringLiteral("DoklRada;DoklCislo"),
                      QStringLiteral("DoklRada;DoklCislo;Klic"));
    SetStdReportLoaded(info);
    return true;
}

void RegisterPaymentOrderReports()
{
    for (int type : {2300, 2301})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PreparePaymentOrders(info, type); });
}
