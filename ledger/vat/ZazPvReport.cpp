/*
 * Prepares a VAT record-keeping report: loads its template, fills the heading labels, and runs one
 * query over the work table, whose rows the engine lays out. The template's file name also chooses
 * the query, by single records or summed per day.
 */
#include "ledger/vat/ZazPvReport.h"

#include "reports/framework/OwnReportTemplates.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"

TReport LoadVatReportTemplate(const QString &reportsDir, const QString &fileName)
{
    return LoadOwnReportTemplate(reportsDir, fileName, QStringLiteral(":/vat"));
}

namespace {

bool zazPvReportPerDay(const QString &sestava)
{
    return sestava.compare(QLatin1String("ZazPvDPHv0PoDnech.QR2"), Qt::CaseInsensitive) == 0 ||
           sestava.compare(QLatin1String("ZazPvDPHv1PoDnech.QR2"), Qt::CaseInsensitive) == 0;
}

// A template without the named control is accepted and the text dropped, since users may redesign
// templates.
void zazPvReportSetLabel(TReport &report, const char *name, const QString &text)
{
    if (TReportControl *control = report.FindControl(QLatin1String(name)))
        control->Text = text;
}

} // namespace

std::unique_ptr<TPreparedReport> PrepareZazPvReport(TDatabase &db, TFTable &work, const TZazPvReport &r,
                                                    const QString &reportsDir)
{
    TReport report = LoadVatReportTemplate(reportsDir, r.Sestava);
    zazPvReportSetLabel(report, "NazevSestavy", r.Title);
    zazPvReportSetLabel(report, "ObdobiSestavy", r.Obdobi);
    zazPvReportSetLabel(report, "NazevFirmy", r.Firma);
    report.Title = r.Title;

    const QString table = GetSqlTableName(work);
    const QString where = r.Podminka.isEmpty() ? QString() : QStringLiteral(" WHERE ") + r.Podminka.Sql;
    // The per-day query is ordered by date whatever PoDatumu says. Two rows of one day with DPH 21
    // and 12 come out as one of 33.
    QString sql;
    if (zazPvReportPerDay(r.Sestava))
        sql = QStringLiteral("SELECT DatumDPH, SUM(Zaklad) AS Zaklad, SUM(DPH) AS DPH FROM %1%2 GROUP BY DatumDPH "
                             "ORDER BY DatumDPH")
                  .arg(table, where);
    else
        sql = QStringLiteral("SELECT * FROM %1%2 ORDER BY %3")
                  .arg(table, where,
                       r.PoDatumu ? QStringLiteral("DatumDPH, Doklad") : QStringLiteral("Doklad, DatumDPH"));
    TQuery query(&db);
    query.SetSQL(sql);
    // The condition's parameters are named from p1, while the list counts from 0.
    for (int i = 0; i < r.Podminka.Params.size(); ++i)
        query.ParamByName(QStringLiteral("p%1").arg(i + 1)) = r.Podminka.Params[i];
    query.Open();

    // The engine works on a pointer to the local query, so the query must be open and alive while
    // Prepare runs.
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("ZazPvDPH"), &query);
    return engine.Prepare(report);
}
