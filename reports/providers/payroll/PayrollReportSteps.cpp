#include "reports/providers/payroll/PayrollReportSteps.h"

#include "app/dialogs/TfmProgress.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

TWageItemSums::TWageItemSums(TDatabase &db, const QString &table, const QString &aggregate, const TSqlText &condition)
{
    TQuery q(&db);
    TSqlText sql = Sql(QStringLiteral("SELECT KlicMzdy, ") + aggregate + QStringLiteral(" AS Hodnota FROM ") +
                       AgendaTable(table) + QStringLiteral(" tP"));
    sql.append(WhereClause(condition)).append(QStringLiteral(" GROUP BY KlicMzdy"));
    OpenSqlText(q, sql);
    for (q.First(); !q.Eof(); q.Next())
        m_values.insert(q.FieldByName(QStringLiteral("KlicMzdy"))->AsInteger(),
                        q.FieldByName(QStringLiteral("Hodnota"))->AsFloat());
    q.Close();
}

void OpenSelectedWages(TrppInfo &info, TQuery &wages, const QString &orderBy)
{
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(QStringLiteral("MMZDY")) + QStringLiteral(" tM"));
    sql.append(WhereClause(ApplyReportParamFilter(info, &wages)));
    if (!orderBy.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + orderBy);
    OpenSqlText(wages, sql);
}

void WalkReportRows(TQuery &rows, const std::function<void()> &step, const QString &action)
{
    rows.First();
    TfmProgress progress;
    progress.Prepare(QStringLiteral("Příprava dat"), action, rows.RecordCount(), [&](int &, int &, TfmProgress &) {
        if (rows.Eof())
            return true;
        step();
        rows.Next();
        return true;
    });
    if (progress.ShowModal() != mrOk)
        ShowInfoMsg(QString(), QStringLiteral("Byla přerušena příprava dat"));
}
