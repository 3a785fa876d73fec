/*
 * Opens the queries behind the wage reports by tax and by insurer and the pay totals per employee.
 * The first two check the report type, create the query, ask for a date and only then apply the
 * parameter filter; a refusal at any step returns false with nothing opened. The pay totals work
 * in two stages instead: the filtered wages are copied into a work table, which is then grouped.
 */
#include "reports/providers/payroll/WageSummaries.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

TSqlText selectWages(const TrppInfo &info)
{
    return Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tM"));
}

} // namespace

bool PrepareWagesByTax(TrppInfo &info, int reportType)
{
    if (reportType != 4234 && reportType != 4235)
        return false;
    TQuery *wages = CreateAgendaQuery(info);
    if (!wages)
        return false;
    if (!AskReportDenPlatby())
        return false;
    TSqlText taxType = Sql(QStringLiteral("(TypDan="));
    // The parentheses keep this condition whole when AND joins it to the parameter filter.
    taxType.append(SqlParam(reportType == 4234 ? QStringLiteral("Z") : QStringLiteral("S"))).append(QStringLiteral(")"));
    TSqlText sql = selectWages(info);
    sql.append(WhereClause(JoinCondition(taxType, QStringLiteral("AND"), ApplyReportParamFilter(info, wages))));
    sql.append(QStringLiteral(" ORDER BY Rok, Mesic"));
    return OpenReportQuery(info, *wages, sql);
}

bool PrepareWagesByInsurer(TrppInfo &info, int reportType)
{
    if (reportType != 4236 && reportType != 4239)
        return false;
    TQuery *wages = CreateAgendaQuery(info);
    if (!wages)
        return false;
    // Each type asks its own date question, and a false answer ends the report before the filter
    // is applied.
    if (reportType == 4236 ? !AskReportDenPlatby() : !AskReportDatumToIni(QStringLiteral("Dne")))
        return false;
    const TSqlText condition = ApplyReportParamFilter(info, wages);
    if (reportType == 4236) {
        TSqlText sql = selectWages(info);
        sql.append(WhereClause(condition)).append(QStringLiteral(" ORDER BY Pojistovna, Rok, Mesic, Prijmeni"));
        return OpenReportQuery(info, *wages, sql);
    }
    // Three wages of one insurer, month and MzOb with bases 20000, 30000 and 25000 give one row:
    // PocetMezd 3, SUMZaklZP 75000. Another MzOb starts a row of its own.
    TSqlText sql =
        Sql(QStringLiteral("SELECT Pojistovna, Rok, Mesic, MzOb, COUNT(*) AS PocetMezd, SUM(ZaklZP) AS SUMZaklZP, "
                           "SUM(ZPZa) AS SUMZPZa FROM ") +
            AgendaTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tM"));
    sql.append(WhereClause(condition));
    // The groups in the order of their columns, as the summary is read, on every engine.
    sql.append(QStringLiteral(" GROUP BY Pojistovna, Rok, Mesic, MzOb ORDER BY Pojistovna, Rok, Mesic, MzOb"));
    return OpenReportQuery(info, *wages, sql);
}

bool PrepareGrossAndNetPay(TrppInfo &info)
{
    TReportWorkTables &tables = info.Report->WorkTables();
    TSqlText selected =
        Sql(QStringLiteral("SELECT tV.* FROM ") + AgendaTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tV"));
    // The filter acts while the work table is filled, so the grouping query below needs no
    // condition.
    selected.append(WhereClause(ApplyReportParamFilter(info, nullptr)));
    QString workRef;
    // A database error at this step is reported as a refused filter; other exceptions pass on to
    // the caller.
    try {
        workRef = tables.SqlName(tables.CreateFromQuery(QStringLiteral("MzdyPrac"), selected));
    } catch (const EDatabaseError &) {
        ShowReportFilterRefused();
        return false;
    }
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    // Two wages of 30000 and 34000 gross give HMCelk 64000, HMPrum 32000 and Pocet 2. The names
    // are group columns too, so an employee whose surname differs between wages gets a row for
    // each surname.
    return OpenReportQuery(
        info, *query,
        Sql(QStringLiteral("SELECT Prac, KrestniJmeno, Prijmeni, SUM(tM.HrubaMzda) AS HMCelk, AVG(tM.HrubaMzda) AS HMPrum, "
                           "SUM(tM.CistaMzda) AS CMCelk, AVG(tM.CistaMzda) AS CMPrum, COUNT(*) AS Pocet FROM ") +
            workRef +
            QStringLiteral(" tM GROUP BY Prac, KrestniJmeno, Prijmeni ORDER BY Prac, KrestniJmeno, Prijmeni")));
}
