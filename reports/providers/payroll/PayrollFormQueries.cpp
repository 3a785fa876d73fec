#include "reports/providers/payroll/PayrollFormQueries.h"

#include "payroll/DataModM.h"
#include "payroll/reports/PayrollReportSources.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

std::optional<TTskpList> ReadPayrollFormList(TrppInfo &info, const TSqlText &select, const QString &orderBy)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return std::nullopt;
    TSqlText sql = select;
    sql.append(WhereClause(ApplyReportParamFilter(info, query)));
    if (!orderBy.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + orderBy);
    const bool opened = OpenReportQuery(info, *query, sql);
    SetStdReportLoaded(info);
    if (!opened)
        return TTskpList{};
    return ReadTskpList(*query);
}

TdmM &PayrollFormModule()
{
    return PayrollReportModule();
}

QString PayrollFormTable(const QString &name)
{
    return AgendaTable(name);
}

QString ZamestWindowOrder(TdmM &dm)
{
    return WindowIndexOrder(*dm.taZamest);
}
