/*
 * Prepares the open items by account and by firm. One shared routine lets the user confirm the
 * period, packs the period and the record range into a selection, has the ledger's saldo functions
 * work out the items and opens the report query on the result. The grouping and the report's
 * source name decide which result is asked for.
 */
#include "reports/providers/accounting/OpenItemsReports.h"

#include "ledger/DataModC.h"
#include "ledger/OpenItems.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"

namespace {

bool prepareOpenItems(TrppInfo &info, TSaldoGroups groups)
{
    TdmC &dm = AccountingReportModule(info);
    const TReportEnvironment &env = RunEnvironment(info);
    TQuery *query = CreateAuxQuery(info.Report->Zdroj(), *info.Report, env.Database ? env.Database() : nullptr);
    if (!query)
        return false;
    // The user confirms the period; a cancel prints nothing.
    if (!PeriodBalances(info, dm, TBalancesRange::RangeOfJournal))
        return false;
    // Records of the journal choose the journal lines; records of another table (the chart, the address
    // book) choose among the items.
    TOpenItemsSelection selection;
    // The dates are taken only now because the balances step above is where the user confirms
    // them.
    selection.From = info.DatumOd;
    selection.To = info.DatumDo;
    // No query is passed, as the range does not go to the report query directly but into the
    // selection.
    selection.Range = ApplyReportParamFilter(info, nullptr);
    selection.RangeOnItems = info.Report->ReadPrintSettings(env).SourceTable != dm.taDenik;

    const QString source = info.Report->Zdroj();
    // True unless the source is one of the two names of its own grouping: "SldNU" gives false by
    // account but would give true by firm, and so does a name unknown here.
    const bool settled = groups == TSaldoGroups::ByAccount
                             ? source != QLatin1String("SldNU") && source != QLatin1String("SldNUS")
                             : source != QLatin1String("SldNF") && source != QLatin1String("SldNFS");
    TReportWorkTables &tables = info.Report->WorkTables();
    TSqlText sql;
    // By account the result is a finished table that still needs its order; by firm the ready
    // statement comes from SaldoItemsSql.
    if (groups == TSaldoGroups::ByAccount) {
        TTable &result = PrepareSaldoByUcet(dm, tables, selection, settled);
        sql.Sql = QStringLiteral("SELECT * FROM ") + tables.SqlName(result) +
                  QStringLiteral(" tS ORDER BY Ucet, ParZnak, KdyUcPripad, Doklad");
    } else {
        sql = SaldoItemsSql(PrepareSaldoItems(dm, tables, selection), TSaldoGroups::ByFirm, settled);
    }
    if (!OpenReportQuery(info, *query, sql))
        return false;
    // The item's sides are sums of journal amounts, not columns of the journal: they print as its amount.
    const QString amountFormat = dm.taDenik->FieldByName(QStringLiteral("Celkem"))->DisplayFormat();
    // This has to follow the opening of the query, whose fields are searched here. A result
    // without one of the columns is simply passed over.
    for (const QString &side : {QStringLiteral("CelkemMD"), QStringLiteral("CelkemD")})
        if (TField *field = query->FindField(side))
            field->SetDisplayFormat(amountFormat);
    SetStdReportLoaded(info);
    return true;
}

} // namespace

bool PrepareOpenItemsByAccount(TrppInfo &info)
{
    return prepareOpenItems(info, TSaldoGroups::ByAccount);
}

bool PrepareOpenItemsByFirm(TrppInfo &info)
{
    return prepareOpenItems(info, TSaldoGroups::ByFirm);
}

void RegisterOpenItemsReports()
{
    ReportTypes().Register(10400, PrepareOpenItemsByAccount);
    ReportTypes().Register(10401, PrepareOpenItemsByFirm);
}
