/*
 * Fills two single-entry statements, each as a one-row work table that the report reads through a
 * plain SELECT. A provider makes the report's query, computes its figures for the span DatumOd to
 * DatumDo, and passes them as name and value pairs to one shared writer. The assets and
 * liabilities figures come from ComputeVmzValues. The income and expenses figures are sums over a
 * cash book work table, which has to be built before anything can be summed. A false result at any
 * step ends the preparation before the report is marked as loaded.
 */
#include "reports/providers/accounting/SingleEntryStatements.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/PenDenTable.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/accounting/VmzValues.h"
#include "reports/providers/singleentry/PenDenWorkTable.h"

#include <utility>
#include <vector>

namespace {

using TNamedFigures = std::vector<std::pair<const char *, double>>;

// The figures as the one row of a new work table of amount columns, and the report query over it.
bool openFiguresRow(TrppInfo &info, TQuery &query, const char *baseName, const TNamedFigures &figures)
{
    TReportWorkTables &tables = info.Report->WorkTables();
    // The pairs define both the columns and the row, so a figure added to a provider's list needs
    // no change here. The names must match the fields the report expects.
    TFieldDefs columns;
    for (const auto &[name, value] : figures)
        columns.Add(QLatin1String(name), ftFloat);
    TTable &work = tables.Create(QLatin1String(baseName), columns);
    work.Open();
    work.Append();
    for (const auto &[name, value] : figures)
        work.FieldByName(QLatin1String(name))->SetAsFloat(value);
    work.Post();
    work.Close();
    if (!OpenReportQuery(info, query, {QStringLiteral("SELECT * FROM ") + tables.SqlName(work) + QStringLiteral(" t1"), {}}))
        return false;
    SetStdReportLoaded(info);
    return true;
}

// Names the query after the report's data source. The environment's Database callback may be
// unset, in which case a null database is passed. Callers treat a null result as a failed
// preparation.
TQuery *statementQuery(TrppInfo &info, const TReportEnvironment &env)
{
    return CreateAuxQuery(info.Report->Zdroj(), *info.Report, env.Database ? env.Database() : nullptr);
}

// Opens the company table when it is closed and leaves it open. The code is trimmed, so a blank
// field gives an empty string.
QString companyCurrency(TdmC &dm)
{
    TFTable &firma = *dm.dmL().taFirma;
    if (!firma.Active())
        firma.Open();
    return firma.FieldByName(QStringLiteral("Mena"))->AsString().trimmed();
}

// The cash book by columns made in the run's work folder, dropped with the run's tables; empty when the
// user stopped it.
QString penDenTable(TrppInfo &info, TdmC &dm)
{
    bool stopped = false;
    const QString ref = PenDenWorkTable(info, dm, TPenDenLayout::Standard, &stopped);
    return stopped ? QString() : ref;
}

} // namespace

// `expression` and `tableRef` are placed into the statement as text, so they must be ready SQL
// fragments. Only the values in `condition` travel as parameters.
double SumPenDenColumn(TDatabase &db, const QString &expression, const QString &tableRef, const TSqlText &condition)
{
    TSqlText sql{QStringLiteral("SELECT SUM(%1) AS Hodnota FROM %2 tD").arg(expression, tableRef), {}};
    sql.append(WhereClause(condition));
    return QueryScalar(db, sql, 0.0).toDouble();
}

TVpvValues ComputeVpvValues(TDatabase &db, const QString &penDenRef, const QDate &start, const QDate &end)
{
    // One period condition serves both the closing operations and the cash book, so the
    // adjustments subtracted below cover the same days as the columns they are taken from.
    const TSqlText period = KdyUcPripadBounds(start, end);
    const auto adjustments = [&](const char *typ) {
        TSqlText kind{QStringLiteral("(TypUzavOp="), {}};
        kind.append(SqlParam(QString::fromLatin1(typ))).append(QStringLiteral(")"));
        TSqlText sql{QStringLiteral("SELECT SUM(Castka) AS Hodnota FROM CUZAVOP tU"), {}};
        sql.append(WhereClause(JoinCondition(kind, QStringLiteral("and"), period)));
        return QueryScalar(db, sql, 0.0).toDouble();
    };
    const auto column = [&](const char *expression) {
        return SumPenDenColumn(db, QLatin1String(expression), penDenRef, period);
    };
    TVpvValues v;
    // Both adjustments must be set before OstPrijmy and ProvRezie, which subtract them. With S11
    // at 1000 and "P" adjustments of 200, OstPrijmy is 800 and UzavUprPrij 200, so the two lines
    // still add up to 1000.
    v.UzavUprPrij = adjustments("P");
    v.UzavUprVyd = adjustments("V");
    v.ProdZVS = column("S09+S10");
    v.OstPrijmy = column("S11") - v.UzavUprPrij;
    v.NakupMZ = column("S12+S13");
    v.Mzdy = column("S14");
    v.Pojistne = column("S15");
    v.ProvRezie = column("S16") - v.UzavUprVyd;
    return v;
}

bool PrepareVmzData(TrppInfo &info)
{
    TdmC &dm = AccountingReportModule(info);
    TQuery *query = statementQuery(info, RunEnvironment(info));
    if (!query)
        return false;
    TVmzValues v;
    // On false the figures may be only partly filled, so they are dropped and no work table is
    // created.
    if (!ComputeVmzValues(*dm.dbS(), info.DatumOd, info.DatumDo, OpeningBalanceKind(dm), companyCurrency(dm), v))
        return false;
    return openFiguresRow(info, *query, "Vmz",
                          {{"vmzPokZac", v.PokZac},
                           {"vmzPokKon", v.PokKon},
                           {"vmzBankZac", v.BankZac},
                           {"vmzBankKon", v.BankKon},
                           {"vmzPohZac", v.PohZac},
                           {"vmzPohKon", v.PohKon},
                           {"vmzZavazZac", v.ZavazZac},
                           {"vmzZavazKon", v.ZavazKon},
                           {"vmzDlHmMajZac", v.DlHmMajZac},
                           {"vmzDlHmMajKon", v.DlHmMajKon},
                           {"vmzDlNhmMajZac", v.DlNhmMajZac},
                           {"vmzDlNhmMajKon", v.DlNhmMajKon}});
}

bool PrepareVpvData(TrppInfo &info)
{
    TdmC &dm = AccountingReportModule(info);
    TQuery *query = statementQuery(info, RunEnvironment(info));
    if (!query)
        return false;
    // An empty reference means the cash book was stopped, and there is then no table to sum over.
    const QString penDen = penDenTable(info, dm);
    if (penDen.isEmpty())
        return false;
    const TVpvValues v = ComputeVpvValues(*dm.dbS(), penDen, info.DatumOd, info.DatumDo);
    return openFiguresRow(info, *query, "Vpv",
                          {{"VpvProdZVS", v.ProdZVS},
                           {"VpvOstPrijmy", v.OstPrijmy},
                           {"VpvUzavUprPrij", v.UzavUprPrij},
                           {"VpvNakupMZ", v.NakupMZ},
                           {"VpvMzdy", v.Mzdy},
                           {"VpvPojistne", v.Pojistne},
                           {"VpvProvRezie", v.ProvRezie},
                           {"VpvUzavUprVyd", v.UzavUprVyd}});
}

void RegisterSingleEntryStatements()
{
    ReportTypes().Register(2412, PrepareVmzData);
    ReportTypes().Register(2413, PrepareVpvData);
}
