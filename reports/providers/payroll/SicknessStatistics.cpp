/*
 * Prepares the absence lists and the monthly sickness statistics from the wages and their MNEODPR
 * records. The lists join each absence with its wage, then filter and sort the result in a single
 * query. The statistics take two passes: a work table gets one row per selected wage, with its
 * absence figures looked up by the wage's key, and the report query then sums those rows by year
 * and month. The column list kStatisticsColumns ties the table, the inserts and the final sums
 * together.
 */
#include "reports/providers/payroll/SicknessStatistics.h"

#include "lib/datasets/FDBTable.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/reports/PayrollReportSources.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/payroll/PayrollReportSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

// The absence and its wage as one relation: the wage's columns under their names (the cost centre of
// 4225 is the wage's); the absence's own key as KlicNeodpr.
QString absencesWithWages(const TrppInfo &info, TdmM &dm)
{
    // The absence's key gets its own name because the wage's columns keep theirs; absenceOrder
    // sorts by that name, so the two must agree.
    return WageItemsWithWages(info, dm, *dm.taMz2Neodpr, QStringLiteral("MNEODPR"), QStringLiteral("KlicNeodpr"),
                              TWageJoinNames::Wage);
}

// Builds the sort from the report's leading column, then the wage order, then the absence key,
// which settles the order of absences of the same wage. With the fallback order, 4224 gives
// "Skladba,Rok,Mesic,Prac,KlicNeodpr".
QString absenceOrder(TdmM &dm, int reportType)
{
    // Follows the index order of the wages table when it has one; the fixed columns below stand in
    // when it is empty.
    QString wages = WindowIndexOrder(*dm.taMzdy);
    if (wages.isEmpty())
        wages = QStringLiteral("Rok,Mesic,Prac");
    const QString own = wages + QStringLiteral(",KlicNeodpr");
    switch (reportType) {
    case 4223:
        return QStringLiteral("Prac,") + own;
    case 4224:
        return QStringLiteral("Skladba,") + own;
    case 4225:
        return QStringLiteral("Stredisko,") + own;
    default:
        return own;
    }
}

// Binds each kind as a parameter: {"N", "U"} gives an IN list with two of them. The list must not
// be empty, as the brackets would then hold nothing. The outer parentheses let the condition be
// joined with another by "and".
TSqlText kindIs(std::initializer_list<const char *> kinds)
{
    TSqlText sql = Sql(QStringLiteral("(TypSkladby IN ("));
    bool first = true;
    for (const char *kind : kinds) {
        if (!first)
            sql.append(QStringLiteral(", "));
        sql.append(SqlParam(QString::fromLatin1(kind)));
        first = false;
    }
    return sql.append(QStringLiteral("))"));
}

// The order must match `values` in PrepareSicknessStatistics, which is paired with these names by
// index. A name added here without a value there would make the insert loop read past the end of
// that array.
const char *const kStatisticsColumns[] = {"UhrnVymZakl", "PrumPocZam", "UhrnPoj", "NemDny", "NemKc", "OCRDny",
                                          "OCRKc",       "PPMCnt",     "PPMKc",   "VPTMCnt", "VPTMKc"};

} // namespace

bool PrepareAbsenceList(TrppInfo &info, int reportType)
{
    // Stops other types here, since absenceOrder would accept them and give them the default
    // order.
    if (reportType < 4222 || reportType > 4225)
        return false;
    TdmM &dm = PayrollReportModule();
    TQuery *query = CreateAgendaQuery(info, info.Report->Zdroj() + QStringLiteral("P"));
    if (!query)
        return false;
    // The join is wrapped as a subquery so that the filter and the sort can use its resulting
    // column names, KlicNeodpr included.
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM (") + absencesWithWages(info, dm) + QStringLiteral(") tA"));
    sql.append(WhereClause(ApplyReportParamFilter(info, nullptr)));
    sql.append(QStringLiteral(" ORDER BY ") + absenceOrder(dm, reportType));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

// Fills the work table wage by wage, commits it, then opens the grouped query over it. Cancelling
// the question ends the report before the table is created.
bool PrepareSicknessStatistics(TrppInfo &info)
{
    if (!AskReportDenOdeslani())
        return false;
    TdmM &dm = PayrollReportModule();
    TReportWorkTables &tables = info.Report->WorkTables();
    TDatabase &db = tables.Database();
    TFieldDefs fields;
    // Year and month are modelled on the wage's own columns, because their values are copied over
    // unchanged; the figures are all floats, counts included.
    fields.Add(ColumnLike(*dm.taMzdy, QStringLiteral("Rok")));
    fields.Add(ColumnLike(*dm.taMzdy, QStringLiteral("Mesic")));
    for (const char *name : kStatisticsColumns)
        fields.Add(QLatin1String(name), ftFloat);
    TTable &work = tables.Create(QStringLiteral("StatNemoc"), fields);
    const QString workRef = tables.SqlName(work);

    TQuery wages(&db);
    OpenSelectedWages(info, wages, QStringLiteral("Rok, Mesic"));
    // Two kinds, N and U, are pooled into the sickness figures; the other groups have one kind
    // each.
    const TSqlText nemoc = kindIs({"N", "U"}), ocr = kindIs({"O"}), ppm = kindIs({"P"}), vptm = kindIs({"V"});
    const QString neodpr = QStringLiteral("MNEODPR");
    const TWageItemSums nemDny(info, db, neodpr, QStringLiteral("SUM(Dny)"), nemoc);
    const TWageItemSums nemKc(info, db, neodpr, QStringLiteral("SUM(Castka)"), nemoc);
    const TWageItemSums ocrDny(info, db, neodpr, QStringLiteral("SUM(Dny)"), ocr);
    const TWageItemSums ocrKc(info, db, neodpr, QStringLiteral("SUM(Castka)"), ocr);
    // Only the maternity leaves that began in their month are counted; every one is paid.
    const TWageItemSums ppmCnt(info, db, neodpr, QStringLiteral("COUNT(*)"),
                               JoinCondition(ppm, QStringLiteral("and"), Sql(QStringLiteral("(DnyMinMes=0)"))));
    const TWageItemSums ppmKc(info, db, neodpr, QStringLiteral("SUM(Castka)"), ppm);
    const TWageItemSums vptmCnt(info, db, neodpr, QStringLiteral("COUNT(*)"), vptm);
    const TWageItemSums vptmKc(info, db, neodpr, QStringLiteral("SUM(Castka)"), vptm);
    // The inserts form one unit of work, and Commit is reached only when the whole walk has
    // finished without an exception.
    TUnitOfWork unit(db);
    WalkReportRows(wages, [&] {
        const int klic = wages.FieldByName(QStringLiteral("Klic"))->AsInteger();
        // A category missing from the list counts as insured.
        const bool pojisten = GetOdvodySocPoj(dm, wages.FieldByName(QStringLiteral("Odvod"))->AsString()) != u"0";
        // The insured flag is a number so that the later sum counts wages: three wages in a month,
        // one of them with "0", give 1 + 1 + 0 = 2. PrumPocZam is therefore a count of insured
        // wages, and an employee with two such wages in a month adds two.
        const double values[] = {wages.FieldByName(QStringLiteral("ZaklSP"))->AsFloat(),
                                 pojisten ? 1.0 : 0.0,
                                 wages.FieldByName(QStringLiteral("SPZa"))->AsFloat(),
                                 nemDny.Of(klic),
                                 nemKc.Of(klic),
                                 ocrDny.Of(klic),
                                 ocrKc.Of(klic),
                                 ppmCnt.Of(klic),
                                 ppmKc.Of(klic),
                                 vptmCnt.Of(klic),
                                 vptmKc.Of(klic)};
        TSqlPairs row{qMakePair(QStringLiteral("Rok"), wages.FieldByName(QStringLiteral("Rok"))->Value()),
                      qMakePair(QStringLiteral("Mesic"), wages.FieldByName(QStringLiteral("Mesic"))->Value())};
        for (size_t i = 0; i < std::size(kStatisticsColumns); ++i)
            row << qMakePair(QString::fromLatin1(kStatisticsColumns[i]), QVariant(values[i]));
        const TSqlText insert = BuildInsertSql(workRef, row);
        db.ExecSQL(insert.Sql, insert.Params);
    });
    unit.Commit();

    TQuery *report = CreateAgendaQuery(info);
    if (!report)
        return false;
    QStringList sums;
    // Both %1 marks take the same name, as in "SUM(NemDny) AS NemDny", so the report finds the
    // sums under the work table's column names.
    for (const char *name : kStatisticsColumns)
        sums << QStringLiteral("SUM(%1) AS %1").arg(QLatin1String(name));
    // Gives one row per month that has a selected wage: two wages of the same month with 5 and 3
    // sick days become one row with 8. A month without wages has no row.
    return OpenReportQuery(info, *report,
                           Sql(QStringLiteral("SELECT Rok, Mesic, ") + sums.join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM ") + workRef +
                               QStringLiteral(" tM GROUP BY Rok, Mesic ORDER BY Rok, Mesic")));
}
