/*
 * Finds the numbers missing in one document series and hands them to the report as a work table,
 * for agendas that differ only in their data. numberedDocuments turns the agenda into its table,
 * the series to offer and its designation fields; PrepareNumberingGaps then asks for a series,
 * searches within it and the report's range, and opens the report's query over the result. The
 * series has to be known before the search, because it is part of the condition the search runs
 * under. Each report type is bound to its agenda at registration.
 */
#include "reports/providers/singleentry/NumberingGaps.h"

#include "data/company/TBoFirma.h"
#include "ledger/DataModC.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/ReportQuestions.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <QStringList>

namespace {

// The field names travel with the table because receivables keep their designation in DoklSRada
// and DoklSCislo, the other agendas in DoklRada and DoklCislo.
struct TNumberedDocuments
{
    TFTable *Table;
    QStringList SeriesAgendas; // the agendas whose series the user chooses from
    QString SeriesField, NumberField;
};

TNumberedDocuments numberedDocuments(const TrppInfo &info, TdmC &dm, TNumberedAgenda agenda)
{
    switch (agenda) {
    case TNumberedAgenda::CashDesk:
        return {dm.taPokladna, {QStringLiteral("P")}, QStringLiteral("DoklRada"), QStringLiteral("DoklCislo")};
    case TNumberedAgenda::Bank:
        return {dm.taBanka, {QStringLiteral("B")}, QStringLiteral("DoklRada"), QStringLiteral("DoklCislo")};
    case TNumberedAgenda::InternalDocuments:
        return {dm.taIntDokl, {QStringLiteral("ID")}, QStringLiteral("DoklRada"), QStringLiteral("DoklCislo")};
    case TNumberedAgenda::PaymentOrders:
        return {dm.taPrevPrik, {QStringLiteral("PP")}, QStringLiteral("DoklRada"), QStringLiteral("DoklCislo")};
    case TNumberedAgenda::Journal: {
        QStringList agendas{QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("ID")};
        // Double-entry journals also offer the series of PF, VF and PZ; single-entry ones stop at
        // the first three.
        if (RunCompany(info).IsPU())
            agendas << QStringLiteral("PF") << QStringLiteral("VF") << QStringLiteral("PZ");
        return {dm.taDenik, agendas, QStringLiteral("DoklRada"), QStringLiteral("DoklCislo")};
    }
    case TNumberedAgenda::ClosingOperations:
        return {dm.taUzavOp, {QStringLiteral("UO")}, QStringLiteral("DoklRada"), QStringLiteral("DoklCislo")};
    case TNumberedAgenda::Receivables:
        break;
    }
    // A receivable bears the designation of its invoice, so the invoices' series are offered too.
    return {dm.taPZ, {QStringLiteral("PZ"), QStringLiteral("PF"), QStringLiteral("VF")}, QStringLiteral("DoklSRada"),
            QStringLiteral("DoklSCislo")};
}

// The gap table's designation columns: as wide as the journal's document designation.
constexpr int kDesignationWidth = 12;

} // namespace

bool PrepareNumberingGaps(TrppInfo &info, TNumberedAgenda agenda)
{
    TdmC &dm = AccountingReportModule(info);
    const TNumberedDocuments documents = numberedDocuments(info, dm, agenda);
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable &gaps = tables.Create(QStringLiteral("Mezery"), MezeryFields(kDesignationWidth));
    // Created before the question, so that a failure here ends the report without asking the user
    // for a series.
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    // The report's records choose the documents by their condition alone: the gaps listed have none of
    // the documents' columns a record filter could name.
    const TSqlText range = ApplyReportParamFilter(info, nullptr);
    QString rada;
    // An empty series ends the report just as a cancelled choice does; the selection text is
    // extended only after this point.
    if (!TReportQuestions::ChooseSeries(dm.dmL(), documents.SeriesAgendas, rada) || rada.isEmpty())
        return false;
    info.PodminkaVyberu += QStringLiteral("\r\nDokladová řada %1 ").arg(rada);
    // Only the field name, a constant from numberedDocuments, is joined into the text; the user's
    // series goes in as a parameter.
    TSqlText series = Sql(QStringLiteral("(") + documents.SeriesField + u'=');
    series.append(SqlParam(rada)).append(QStringLiteral(")"));
    FindNumberingGaps(*documents.Table, gaps, JoinCondition(series, QStringLiteral("and"), range),
                      documents.NumberField);
    if (!OpenReportQuery(info, *query, Sql(QStringLiteral("SELECT * FROM ") + tables.SqlName(gaps) + QStringLiteral(" tR"))))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterNumberingGaps()
{
    const struct
    {
        int Type;
        TNumberedAgenda Agenda;
    } members[] = {{2022, TNumberedAgenda::CashDesk},
                   {2122, TNumberedAgenda::Bank},
                   {2222, TNumberedAgenda::InternalDocuments},
                   {2321, TNumberedAgenda::PaymentOrders},
                   {2721, TNumberedAgenda::Receivables},
                   {2422, TNumberedAgenda::Journal},
                   {2521, TNumberedAgenda::ClosingOperations}};
    for (const auto &m : members) {
        // Copied so that the lambda holds its own value: the array is local and gone by the time a
        // report runs.
        const TNumberedAgenda agenda = m.Agenda;
        ReportTypes().Register(m.Type, [agenda](TrppInfo &info) { return PrepareNumberingGaps(info, agenda); });
    }
}
