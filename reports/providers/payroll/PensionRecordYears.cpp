#include "reports/providers/payroll/PensionRecordYears.h"

#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

TTable &PrepareEldpYearTable(TReportWorkTables &tables, const TEldpSources &sources, const TSqlText &condition)
{
    // The selected wages first, so that the condition names the wages' own columns only.
    TSqlText selected = Sql(QStringLiteral("SELECT tM.* FROM ") + sources.Mzdy + QStringLiteral(" tM"));
    selected.append(WhereClause(condition));
    TTable &wages = tables.CreateFromQuery(QStringLiteral("EldpMzdy"), selected);
    // A month missing from the planning calendar counts 0 days, also when it is the only one. The card is
    // joined as it always was; it adds no column and keeps every wage.
    const QString years =
        QStringLiteral("SELECT tM.Prac AS Prac, tM.Rok AS Rok, SUM(COALESCE(tK.KalDny, 0)) AS KalDny, "
                       "SUM(tM.VylouceneDoby) AS VylouceneDoby, SUM(tM.ZaklSP) AS VymerZakl, MIN(tM.Mesic) AS MesOd, "
                       "MAX(tM.Mesic) AS MesDo, COUNT(*) AS PocetMezd FROM ") +
        tables.SqlName(wages) + QStringLiteral(" tM LEFT OUTER JOIN ") + sources.Plankal +
        QStringLiteral(" tK ON ((tK.Rok=tM.Rok) AND (tK.Mesic=tM.Mesic)) LEFT OUTER JOIN ") + sources.Zamest +
        QStringLiteral(" tZ ON (tZ.Prac=tM.Prac) GROUP BY tM.Prac, tM.Rok ORDER BY tM.Prac, tM.Rok");
    return tables.CreateFromQuery(QStringLiteral("EldpRoky"), Sql(years));
}

TTable &PrepareEldpYearTable(TrppInfo &info)
{
    const TEldpSources sources{AgendaTable(info, QStringLiteral("MMZDY")),
                               AgendaTable(info, QStringLiteral("MPLANKAL")),
                               AgendaTable(info, QStringLiteral("MZAMEST"))};
    return PrepareEldpYearTable(info.Report->WorkTables(), sources, ApplyReportParamFilter(info, nullptr));
}

bool PrepareEldpYearList(TrppInfo &info)
{
    TTable &years = PrepareEldpYearTable(info);
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const bool opened = OpenReportQuery(
        info, *query, Sql(QStringLiteral("SELECT * FROM ") + info.Report->WorkTables().SqlName(years) +
                          QStringLiteral(" ORDER BY Prac, Rok")));
    SetStdReportLoaded(info);
    return opened;
}
