/*
 * Turns a report type and source name into a stored statement, recomputes that statement and opens
 * the report over its rows. The period check comes first, then the parameter filter, the question
 * about thousands and the recomputation; only after these are the rows of LALGORIT selected.
 * Balance sheets go through a work table in which gross and adjustment rows are merged, while the
 * other statements are read directly. The choice of statement and rows is kept in one small
 * structure, from which the check, the computation and the SQL condition all take their values.
 */
#include "reports/providers/accounting/StatementReports.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/statements/CalcVykaz.h"
#include "ledger/statements/UcRozvrh.h"
#include "ledger/statements/VykazyDesc.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/RecordKeys.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/StatementCheck.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// The year of the newest layout among the statements the program knows.
int newestYear()
{
    // Stays -1 when no statement is known, which is below any real layout year.
    int year = -1;
    for (const TVykazDesc &desc : VykazyDesc())
        year = std::max(year, desc.Year);
    return year;
}

bool isBalanceSheet(int reportType)
{
    return reportType == 10300 || reportType == 10303 || reportType == 10305 || reportType == 10307;
}

// The column of the report type among those of the statements of three layouts (2003 and later).
int layoutOf(int reportType)
{
    // Only meaningful for 10302 to 10307; the default branch is there for 10306 and 10307. Types
    // 10300 and 10301 must be handled by the callers before they get here.
    switch (reportType) {
    case 10303:
    case 10302:
        return 0;
    case 10305:
    case 10304:
        return 1;
    default:
        return 2;
    }
}

// Type 10300 looks the id up by source name, the later types build it from a prefix and the layout
// number. For example 10305 with "AlgoritmyRozvahaZ3" has layout 1, so the number is "4" and the
// choice is RP4 with the printed rows only. The full and the shortened form therefore share one
// stored statement. An unknown name gives an empty id.
TStatementChoice balanceSheetOf(int reportType, const QString &source)
{
    if (reportType == 10300) {
        // The two lists are paired by position, so entries must be added or moved in both:
        // "AlgoritmyRozvahaP2" at index 2 gives "RP2".
        const QStringList names = {QStringLiteral("AlgoritmyRozvahaP"), QStringLiteral("AlgoritmyRozvahaZ"),
                                   QStringLiteral("AlgoritmyRozvahaP2"), QStringLiteral("AlgoritmyRozvahaZ2")};
        const QStringList ids = {QStringLiteral("RP"), QStringLiteral("RZ"), QStringLiteral("RP2"), QStringLiteral("RZ2")};
        const int i = names.indexOf(source);
        return i < 0 ? TStatementChoice{} : TStatementChoice{ids[i], TStatementRows::All};
    }
    const int layout = layoutOf(reportType);
    const QString number = QString::number(layout + 3);
    if (source == u"AlgoritmyRozvahaP3")
        return {QStringLiteral("RP") + number, TStatementRows::All};
    if (source == u"AlgoritmyRozvahaZ3")
        return {QStringLiteral("RP") + number, TStatementRows::Printed};
    // The digit in the source name does not follow the layout number here: 10303 uses the name
    // ending in 3, while 10305 and 10307 share the one ending in 4 and yield NR4 and NR5.
    if ((reportType == 10303 && source == u"AlgoritmyRozvahaPUNP3") ||
        (reportType != 10303 && source == u"AlgoritmyRozvahaPUNP4"))
        return {QStringLiteral("NR") + number, TStatementRows::All};
    return {};
}

// Works like balanceSheetOf for the remaining types, but some statements also drop zero rows. For
// example 10306 with "VykazZSUZ3" has layout 2, so the choice is VU5 with the printed rows that
// are not zero.
TStatementChoice otherStatementOf(int reportType, const QString &source)
{
    if (reportType == 10301) {
        // Paired by position with the ids below. The ids cannot be derived from the names:
        // "FinAnZ" maps to "FAZ", but "FinAnZ2" at index 8 maps to "FZ2".
        const QStringList names = {QStringLiteral("VykazZSP"),  QStringLiteral("VykazZSZ"),  QStringLiteral("CashFlow"),
                                   QStringLiteral("FinAnZ"),    QStringLiteral("FinAnP"),    QStringLiteral("VykazZSP2"),
                                   QStringLiteral("VykazZSZ2"), QStringLiteral("CashFlow2"), QStringLiteral("FinAnZ2"),
                                   QStringLiteral("FinAnP2"),   QStringLiteral("KRoz2"),     QStringLiteral("ZK2")};
        const QStringList ids = {QStringLiteral("VP"),  QStringLiteral("VZ"),  QStringLiteral("CF"),
                                 QStringLiteral("FAZ"), QStringLiteral("FAP"), QStringLiteral("VP2"),
                                 QStringLiteral("VZ2"), QStringLiteral("CF2"), QStringLiteral("FZ2"),
                                 QStringLiteral("FP2"), QStringLiteral("KR2"), QStringLiteral("ZK2")};
        const int i = names.indexOf(source);
        return i < 0 ? TStatementChoice{} : TStatementChoice{ids[i], TStatementRows::All};
    }
    const QString number = QString::number(layoutOf(reportType) + 3);
    // Two of the source names differ between 10302 and the later types, ending in 3 for the former
    // and in 4 for 10304 and 10306.
    const bool first = reportType == 10302;
    if (source == u"CashFlow3")
        return {QStringLiteral("CF") + number, TStatementRows::All};
    if (source == u"VykazZSUP3")
        return {QStringLiteral("VU") + number, TStatementRows::NonZero};
    if (source == u"VykazZSUZ3")
        return {QStringLiteral("VU") + number, TStatementRows::PrintedNonZero};
    if (source == u"VykazZSDP3")
        return {QStringLiteral("VP") + number, TStatementRows::NonZero};
    if (source == u"VykazZSDZ3")
        return {QStringLiteral("VP") + number, TStatementRows::PrintedNonZero};
    if (source == (first ? u"PrehZVK3" : u"PrehZVK4"))
        return {QStringLiteral("ZK") + number, TStatementRows::NonZero};
    if (source == (first ? u"VykazZSUPUNP3" : u"VykazZSUPUNP4"))
        return {QStringLiteral("NV") + number, TStatementRows::NonZero};
    if (source == u"FinAn3")
        return {QStringLiteral("FP") + number, TStatementRows::All};
    if (source == u"PDPPO3")
        return {QStringLiteral("DP") + number, TStatementRows::All};
    return {};
}

// A current or previous value that is not zero within the tolerance of the stored values.
const QString kNonZero = QStringLiteral("((Hodnota>0.00001) or (Hodnota<-0.00001) or (MinulaHodnota>0.00001) or "
                                        "(MinulaHodnota<-0.00001))");

// All gives an empty condition, which puts no limit on the statement's rows. The test for non-zero
// values carries its own outer brackets, so its ORs stay together when it is joined with AND.
TSqlText rowsCondition(TStatementRows rows)
{
    TSqlText printed{QStringLiteral("(Tisk = "), {}};
    printed.append(SqlParam(true)).append(QStringLiteral(")"));
    switch (rows) {
    case TStatementRows::All:
        return {};
    case TStatementRows::Printed:
        return printed;
    case TStatementRows::NonZero:
        return {kNonZero, {}};
    case TStatementRows::PrintedNonZero:
        return printed.append(QStringLiteral(" AND ") + kNonZero);
    }
    return {};
}

// Recomputes the statement's rows from the balances of the period; a cancelled dialog leaves the stored
// values. False when the computation failed (the user has been told why).
bool recompute(TrppInfo &info, TdmC &dm, const QString &vykazId, bool thousands)
{
    TFTable *balancesTable = PeriodBalances(info, dm, TBalancesRange::RangeOfJournal);
    // No balances means that the dialog was cancelled, which is not a failure: true lets the
    // report go on with the values already stored.
    if (!balancesTable)
        return true;
    TUcRozvrh balances;
    balances.Load(*balancesTable);
    balances.Sort();
    TFTable &algoritmy = *dm.dmL().taAlgoritmy;
    // The table belongs to the shared data module, so its current record is remembered and the
    // guard returns to it on every way out of the function. A closed or empty position leaves the
    // text empty and nothing is restored.
    const QString current = algoritmy.Active() ? GetRecordKeyText(algoritmy) : QString();
    const auto back = qScopeGuard([&] {
        if (!current.isEmpty() && algoritmy.Active())
            GotoRecordKeyText(algoritmy, current);
    });
    const TCalcVykazResult result = CalcVykaz(dm.dmL(), balances, vykazId, thousands);
    // Errors are shown whether or not the computation succeeded; the summary message appears only
    // on failure.
    for (const QString &error : result.Errors)
        ShowErrorMsg(QString(), error);
    if (!result.Ok && !result.Message.isEmpty())
        ShowInfoMsg(QString(), result.Message);
    return result.Ok;
}

// Takes the field definitions from the algorithm table so that the copied columns keep its types
// and sizes, and adds columns for the two halves of a pair and for the sort group. Opens the table
// when needed and leaves it open.
TFieldDefs balanceSheetColumns(TFTable &algoritmy)
{
    if (!algoritmy.Active())
        algoritmy.Open();
    const auto like = [&](const char *name) {
        // The result of Find is dereferenced, so each name passed must exist in the table. The
        // required flag, default and limits are cleared, since they belong to the stored table and
        // not to this copy.
        TFieldDef def = *algoritmy.FieldDefs().Find(QLatin1String(name));
        def.Required = false;
        def.DefaultValue = def.MinValue = def.MaxValue = QVariant();
        return def;
    };
    TFieldDefs defs;
    for (const char *name : {"VykazId", "Radek", "Spec", "Oznaceni", "Text", "Vzorec"})
        defs.Add(like(name));
    defs.Add(QStringLiteral("Brutto"), ftFloat);
    defs.Add(QStringLiteral("Korekce"), ftFloat);
    defs.Add(like("Hodnota"));
    defs.Add(like("MinulaHodnota"));
    defs.Add(QStringLiteral("Trideni"), ftString, 1);
    return defs;
}

// One work row per single row and per gross and adjustment pair: the pairs first (Trideni "0"), in row
// order, then the single rows. `skipZero` leaves out a row or a pair whose values are all exactly 0.
bool mergePairs(TQuery &source, TTable &work, bool skipZero)
{
    const auto text = [&](const char *name) { return source.FieldByName(QLatin1String(name))->AsString(); };
    const auto value = [&](const char *name) { return source.FieldByName(QLatin1String(name))->AsFloat(); };
    // The descriptive columns are copied from the row the source stands on, so the source must be
    // on a real row whenever this is called.
    const auto write = [&](double brutto, double korekce, double hodnota, double minula, const char *trideni) {
        work.Append();
        for (const char *name : {"VykazId", "Radek", "Spec", "Oznaceni", "Text", "Vzorec"})
            work.FieldByName(QLatin1String(name))->SetValue(source.FieldByName(QLatin1String(name))->Value());
        work.FieldByName(QStringLiteral("Brutto"))->SetAsFloat(brutto);
        work.FieldByName(QStringLiteral("Korekce"))->SetAsFloat(korekce);
        work.FieldByName(QStringLiteral("Hodnota"))->SetAsFloat(hodnota);
        work.FieldByName(QStringLiteral("MinulaHodnota"))->SetAsFloat(minula);
        work.FieldByName(QStringLiteral("Trideni"))->SetAsString(QLatin1String(trideni));
        work.Post();
    };
    TReportPreparation preparation;
    preparation.Total = source.RecordCount();
    source.First();
    // Each call consumes a single row or a whole pair and leaves the source on the next unread
    // row. Pairs are recognised by adjacency, so the source has to be ordered by VykazId, Radek
    // and Spec.
    return RunReportPreparation(preparation, [&](int &count, int &) {
        const QString spec = text("Spec").trimmed();
        if (spec != u"B" && spec != u"K") {
            if (!skipZero || value("Hodnota") != 0 || value("MinulaHodnota") != 0)
                write(0, 0, value("Hodnota"), value("MinulaHodnota"), "1");
            source.Next();
            return true;
        }
        // A "B" row with Hodnota 1000 and MinulaHodnota 600, followed by a "K" row with 300 and
        // -100, becomes Brutto 1000, Korekce 300 and MinulaHodnota 500. Hodnota is written as 0
        // for a pair, because the two halves have columns of their own.
        double brutto = 0, korekce = 0, minula = 0;
        const auto add = [&] {
            (text("Spec").trimmed() == u"B" ? brutto : korekce) += value("Hodnota");
            minula += value("MinulaHodnota");
        };
        add();
        source.Next();
        if (!source.Eof()) {
            // The pair's second row names the merged row.
            add();
            // A pair takes two source rows in one step, so the second one is counted here to keep
            // the progress in line with the total.
            ++count;
        }
        if (!skipZero || brutto != 0 || korekce != 0 || minula != 0) {
            // When the last row has no partner, the Next above has run past the end. Going back to
            // the last row lets its texts be copied, and the Next below then reaches the end
            // again.
            if (source.Eof())
                source.Last();
            write(brutto, korekce, 0, minula, "0");
        }
        source.Next();
        return true;
    });
}

} // namespace

TStatementChoice StatementOfReport(int reportType, const QString &sourceName)
{
    return isBalanceSheet(reportType) ? balanceSheetOf(reportType, sourceName) : otherStatementOf(reportType, sourceName);
}

// Each step may end the preparation with false. The report is marked as loaded only after its
// query has opened.
bool PrepareStatement(TrppInfo &info, int reportType)
{
    TdmC &dm = AccountingReportModule(info);
    const TReportEnvironment &env = RunEnvironment(info);
    const TStatementChoice choice = StatementOfReport(reportType, info.Report->Zdroj());
    TStatementDesc desc;
    // A negative year marks an id the program does not know, such as the empty one. The
    // description then stays blank and the check below receives it that way.
    if (VykazYear(choice.VykazId) >= 0)
        desc = {VykazTitle(choice.VykazId), VykazYear(choice.VykazId), VykazYear(choice.VykazId) == newestYear()};
    if (!CheckVykazObdobi(info, choice.VykazId, desc, env))
        return false;
    TQuery *query = CreateAuxQuery(info.Report->Zdroj(), *info.Report, env.Database ? env.Database() : nullptr);
    if (!query)
        return false;
    const TSqlText filter = ApplyReportParamFilter(info, query);
    const bool thousands =
        ShowQuestionMsg(QStringLiteral("Přepočet výkazů"), QStringLiteral("Hodnoty výkazů vypočítat v tisících?"),
                        MB_YESNO) == IDYES;
    // The SELECTs below read stored rows, so the new values have to be in place before any of them
    // runs.
    if (!recompute(info, dm, choice.VykazId, thousands))
        return false;

    TSqlText statement{QStringLiteral("(VykazId="), {}};
    statement.append(SqlParam(choice.VykazId)).append(QStringLiteral(")"));
    // Joins the statement's id, the choice of rows and the user's parameter filter; all of them
    // have to hold.
    const TSqlText condition = JoinCondition(JoinCondition(statement, QStringLiteral("and"), rowsCondition(choice.Rows)),
                                             QStringLiteral("and"), filter);
    const QString algoritmy = CompanyTableRef(env, QStringLiteral("LALGORIT"));
    TSqlText sql;
    if (isBalanceSheet(reportType)) {
        TReportWorkTables &tables = info.Report->WorkTables();
        TTable &work = tables.Create(QStringLiteral("Rozvaha"), balanceSheetColumns(*dm.dmL().taAlgoritmy));
        TQuery source(&tables.Database());
        TSqlText rows{QStringLiteral("SELECT * FROM ") + algoritmy + QStringLiteral(" t1"), {}};
        rows.append(WhereClause(condition)).append(QStringLiteral(" ORDER BY VykazId, Radek, Spec"));
        source.SetSQL(rows.Sql);
        // The parameters are named p1, p2 and so on, while the list counts from 0.
        for (int i = 0; i < rows.Params.size(); ++i)
            source.ParamByName(QStringLiteral("p%1").arg(i + 1)) = rows.Params[i];
        source.Open();
        work.Open();
        {
            TUnitOfWork unit(tables.Database());
            // Only 10300 keeps rows and pairs that are zero throughout; 10303, 10305 and 10307
            // leave them out.
            mergePairs(source, work, reportType != 10300);
            unit.Commit();
        }
        work.Close();
        // Trideni comes first in the order, so the merged pairs ("0") stand before the single rows
        // ("1").
        sql = {QStringLiteral("SELECT * FROM ") + GetSqlTableName(work) +
                   QStringLiteral(" t1 ORDER BY Trideni, VykazId, Radek"),
               {}};
    } else {
        sql = {QStringLiteral("SELECT * FROM ") + algoritmy + QStringLiteral(" t1"), {}};
        sql.append(WhereClause(condition)).append(QStringLiteral(" ORDER BY VykazId, Radek, Spec"));
    }
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterStatementReports()
{
    // The type is captured by value because the provider is called long after the loop variable is
    // gone.
    for (int type : {10300, 10301, 10302, 10303, 10304, 10305, 10306, 10307})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareStatement(info, type); });
}
