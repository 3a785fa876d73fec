/*
 * Collects worked time in a work table, one row per selected wage, and opens the report over that
 * table. Each row joins columns copied from the wage with four item sums found by the wage's key.
 * The sums are prepared before the wages are walked, and the inserts are committed before the
 * report query is created.
 */
#include "reports/providers/payroll/WorkedTime.h"

#include "payroll/DataModM.h"
#include "payroll/reports/PayrollReportSources.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/payroll/PayrollReportSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

// This list both defines the work table's fields and drives the copying of values, so the two
// cannot drift apart. A name added here must exist in the wages' table, and it reaches the report
// only when the final SELECT names it too.
const char *const kWageColumns[] = {"Klic",         "Rok",          "Mesic",        "MzOb",      "Prac",
                                    "Prijmeni",     "KrestniJmeno", "Stredisko",    "OdpracovaneD", "OdpracovaneH",
                                    "HrubaMzda",    "OmluvAbsence", "VylouceneDoby"};

} // namespace

bool PrepareWorkedTime(TrppInfo &info)
{
    TdmM &dm = PayrollReportModule();
    TReportWorkTables &tables = info.Report->WorkTables();
    TDatabase &db = tables.Database();
    TFieldDefs fields;
    for (const char *name : kWageColumns)
        fields.Add(ColumnLike(*dm.taMzdy, QLatin1String(name)));
    // Floating-point fields let the sums keep fractions such as 7.5 hours.
    for (const char *name : {"NahrD", "NahrH", "PriplH", "NeodprD"})
        fields.Add(QLatin1String(name), ftFloat);
    TTable &work = tables.Create(QStringLiteral("OdprCas"), fields);
    const QString workRef = tables.SqlName(work);

    TQuery wages(&db);
    OpenSelectedWages(info, wages, QStringLiteral("Rok, Mesic, Prijmeni, KrestniJmeno"));
    // Each object holds one expression over one item table, which is why MNAHR is summed twice,
    // for days and for hours.
    const TWageItemSums nahrD(info, db, QStringLiteral("MNAHR"), QStringLiteral("SUM(Dny)"));
    const TWageItemSums nahrH(info, db, QStringLiteral("MNAHR"), QStringLiteral("SUM(Hod)"));
    const TWageItemSums priplH(info, db, QStringLiteral("MPRIPL"), QStringLiteral("SUM(Hod)"));
    const TWageItemSums neodprD(info, db, QStringLiteral("MNEODPR"), QStringLiteral("SUM(Dny)"));
    // One unit of work spans all the inserts; an exception during the walk leaves before Commit is
    // reached.
    TUnitOfWork unit(db);
    WalkReportRows(wages, [&] {
        TSqlPairs row;
        for (const char *name : kWageColumns)
            row << qMakePair(QString::fromLatin1(name), wages.FieldByName(QLatin1String(name))->Value());
        // The wage's key is what ties it to its items in all four sums.
        const int klic = wages.FieldByName(QStringLiteral("Klic"))->AsInteger();
        row << qMakePair(QStringLiteral("NahrD"), QVariant(nahrD.Of(klic)))
            << qMakePair(QStringLiteral("NahrH"), QVariant(nahrH.Of(klic)))
            << qMakePair(QStringLiteral("PriplH"), QVariant(priplH.Of(klic)))
            << qMakePair(QStringLiteral("NeodprD"), QVariant(neodprD.Of(klic)));
        const TSqlText insert = BuildInsertSql(workRef, row);
        db.ExecSQL(insert.Sql, insert.Params);
    });
    unit.Commit();

    // The SUMs in the report rely on one inserted row per wage: two compensations of 8 hours
    // already arrive here as NahrH 16. A wage inserted twice would double its sums, while its
    // averages would stay the same and hide the mistake.
    TQuery *report = CreateAgendaQuery(info);
    if (!report)
        return false;
    // A line per wage: its key is among the groups, so the averages are the wage's own values.
    return OpenReportQuery(
        info, *report,
        Sql(QStringLiteral("SELECT Stredisko, Klic, Rok, Mesic, MzOb, Prac, Prijmeni, KrestniJmeno, "
                           "AVG(OdpracovaneD) AS OdprD, AVG(OdpracovaneH) AS OdprH, AVG(HrubaMzda) AS HrubaMzda, "
                           "SUM(NahrD) AS NahrD, SUM(NahrH) AS NahrH, SUM(PriplH) AS PriplH, SUM(NeodprD) AS NeodprD, "
                           "AVG(OmluvAbsence) AS OmluvAbs, AVG(VylouceneDoby) AS VylDoby FROM ") +
            workRef +
            QStringLiteral(" tM GROUP BY Stredisko, Klic, Rok, Mesic, MzOb, Prac, Prijmeni, KrestniJmeno "
                           "ORDER BY Stredisko, Rok, Mesic, Prijmeni")));
}
