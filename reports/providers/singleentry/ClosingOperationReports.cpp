/*
 * Prepares the lists of closing operations as one joined query, opened through OpenAgendaQuery;
 * the two registered report types differ only in the sort order.
 */
#include "reports/providers/singleentry/ClosingOperationReports.h"

#include "reports/framework/ReportTypes.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

bool PrepareClosingOperationList(TrppInfo &info, bool byType)
{
    TAgendaQuery list;
    // The outer join keeps an operation whose series is missing from LDOKLADY, with a null
    // RadaNazev. Rada must be unique there, or operations would appear more than once.
    list.Rows = Sql(QStringLiteral("SELECT t1.*, t2.Nazev AS RadaNazev FROM ") +
                    AgendaTable(info, QStringLiteral("CUZAVOP")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
                    AgendaTable(info, QStringLiteral("LDOKLADY")) + QStringLiteral(" t2 ON (t1.DoklRada=t2.Rada)"));
    list.Form = "TfmCUzavOp";
    list.OrderBy = byType ? QStringLiteral("TypUzavOp, KdyUcPripad, DoklCislo")
                          : QStringLiteral("DoklRada, KdyUcPripad, DoklCislo");
    if (!OpenAgendaQuery(info, list))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterClosingOperationReports()
{
    ReportTypes().Register(2500, [](TrppInfo &info) { return PrepareClosingOperationList(info, false); });
    ReportTypes().Register(2501, [](TrppInfo &info) { return PrepareClosingOperationList(info, true); });
}
