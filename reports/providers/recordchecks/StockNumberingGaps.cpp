#include "reports/providers/recordchecks/StockNumberingGaps.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/ReportQuestions.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "stock/DataModS.h"

namespace {

struct TStockNumbered
{
    TFTable *Documents;
    QString Agenda; // the agenda code of the series offered
};

TStockNumbered stockNumbered(TdmS &dm, TStockNumberedAgenda agenda)
{
    switch (agenda) {
    case TStockNumberedAgenda::IssuedInvoices:
        return {dm.taVydaneFaktH, QStringLiteral("VF")};
    case TStockNumberedAgenda::ReceivedInvoices:
        return {dm.taPrijateFaktH, QStringLiteral("PF")};
    case TStockNumberedAgenda::Orders:
        return {dm.taObjH, QStringLiteral("O")};
    case TStockNumberedAgenda::StockOperations:
        break;
    }
    return {dm.taSklOperH, QStringLiteral("SO")};
}

// The gap table's designation columns: as wide as the journal's document designation.
constexpr int kStockDesignationWidth = 12;

} // namespace

bool PrepareStockNumberingGaps(TrppInfo &info, const TAgendaChecksContext &context, TStockNumberedAgenda agenda)
{
    TdmS &dm = CheckedStock(context);
    const TStockNumbered documents = stockNumbered(dm, agenda);
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    // The report's records choose the documents by their condition alone: the gaps listed have none of
    // the documents' columns a record filter could name.
    const TSqlText range = ApplyReportParamFilter(info, nullptr);
    QString rada;
    if (!TReportQuestions::ChooseSeries(dm.dmL(), {documents.Agenda}, rada) || rada.isEmpty())
        return false;
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable &gaps = tables.Create(QStringLiteral("Mezery"), MezeryFields(kStockDesignationWidth));
    info.PodminkaVyberu += QStringLiteral("\r\nSklad %1 ").arg(rada);
    TSqlText series = Sql(QStringLiteral("(DoklSRada="));
    series.append(SqlParam(rada)).append(QStringLiteral(")"));
    FindNumberingGaps(*documents.Documents, gaps, JoinCondition(series, QStringLiteral("and"), range),
                      QStringLiteral("DoklSCislo"));
    if (!OpenReportQuery(info, *query, Sql(QStringLiteral("SELECT * FROM ") + tables.SqlName(gaps) + QStringLiteral(" tR"))))
        return false;
    SetStdReportLoaded(info);
    return true;
}
