#include "reports/providers/singleentry/VatDateChecks.h"

#include "ledger/DataModC.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TFieldDefs.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/ReportQuestions.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "reports/providers/singleentry/ReceivablesReports.h"

namespace {

// The columns of a document and of an item of a summary document in the list.
const QString kVatDateColumns =
    QStringLiteral("Doklad, DatumDPH, KdyUcPripad, Text, Firma, Castka, ZaklDPHz, DPHz, ZaklDPHs, DPHs, BezDane");

// The columns of the list as the document table has them.
TFieldDefs vatDateColumns(const TFTable &documents)
{
    TFieldDefs fields;
    for (const QString &name : kVatDateColumns.split(QStringLiteral(", "))) {
        const TField *field = documents.FieldByName(name);
        fields.Add(name, field->DataType(), field->DataType() == ftString ? field->Size() : 0);
    }
    return fields;
}

// The headers and the items of a summary document, each one relation under the same condition; an item
// names its document's designation. They are gathered in a work table of the run with their columns'
// own types, which a union would not keep on every engine.
TSqlText documentsAndItems(TrppInfo &info, const TFTable &documents, const QString &itemTable,
                           const TSqlText &condition)
{
    const QString headerTable = documents.TableName().section(u'.', 0, 0);
    TReportWorkTables &tables = info.Report->WorkTables();
    const QString workRef = tables.SqlName(tables.Create(QStringLiteral("KontrolaDPH"), vatDateColumns(documents)));
    TQuery writer(&tables.Database());
    const auto insert = [&](const QString &rows) {
        TSqlText sql = Sql(QStringLiteral("INSERT INTO ") + workRef + QStringLiteral(" (") + kVatDateColumns +
                           QStringLiteral(") SELECT ") + kVatDateColumns + QStringLiteral(" FROM (") + rows +
                           QStringLiteral(") t1"));
        ExecSqlText(writer, sql.append(WhereClause(condition)));
    };
    insert(QStringLiteral("SELECT t1.* FROM ") + AgendaTable(info, headerTable) + QStringLiteral(" t1"));
    insert(QStringLiteral("SELECT tPS.*, tPH.Doklad AS Doklad FROM ") + AgendaTable(info, itemTable) +
           QStringLiteral(" tPS LEFT OUTER JOIN ") + AgendaTable(info, headerTable) +
           QStringLiteral(" tPH ON ((tPH.DoklRada=tPS.DoklRada) AND (tPH.DoklCislo=tPS.DoklCislo))"));
    return Sql(QStringLiteral("SELECT * FROM ") + workRef + QStringLiteral(" ORDER BY Doklad, KdyUcPripad"));
}

// Statement lines with their statement's date and designation, in the statements' window order.
TSqlText statementLines(const TrppInfo &info, const TSqlText &condition, const QString &order)
{
    TSqlText sql =
        Sql(QStringLiteral("SELECT * FROM (SELECT t1.*, tB.KdyVystaveno AS KdyVystaveno, tB.Doklad AS Doklad "
                           "FROM ") +
            AgendaTable(info, QStringLiteral("CBANKAP")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
            AgendaTable(info, QStringLiteral("CBANKA")) +
            QStringLiteral(" tB ON (t1.DoklRada=tB.DoklRada) AND (t1.DoklCislo=tB.DoklCislo)) t1"));
    sql.append(WhereClause(condition));
    if (!order.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + order);
    return sql;
}

} // namespace

bool PrepareVatDateCheck(TrppInfo &info, TVatDateAgenda agenda)
{
    TQuery *query = CreateAgendaQuery(info, QStringLiteral("PrijVydS"));
    if (!query)
        return false;
    TSqlText dates;
    if (!TReportQuestions::AskVatDateCheck(dates))
        return false;
    TdmC &dm = AccountingReportModule(info);
    TSqlText sql;
    switch (agenda) {
    case TVatDateAgenda::CashDesk:
        sql = documentsAndItems(info, *dm.taPokladna, QStringLiteral("CPOKLSD"),
                                JoinCondition(dates, QStringLiteral("and"),
                                              AgendaCondition(info, "TfmCPokladna", QStringLiteral("DoklRada"), query)));
        break;
    case TVatDateAgenda::InternalDocuments:
        sql = documentsAndItems(info, *dm.taIntDokl, QStringLiteral("CINTDOKLSD"),
                                JoinCondition(dates, QStringLiteral("and"),
                                              AgendaCondition(info, "TfmCIntDokl", QStringLiteral("DoklRada"), query)));
        break;
    case TVatDateAgenda::Bank:
        sql = statementLines(info,
                             JoinCondition(dates, QStringLiteral("and"),
                                           AgendaCondition(info, "TfmCBanka", QStringLiteral("DoklRada"), query)),
                             WindowIndexOrder(*dm.taBanka));
        break;
    case TVatDateAgenda::Receivables: {
        // Cancelled documents count for no VAT.
        const TSqlText valid = JoinCondition(Sql(QStringLiteral("(COALESCE(Stornovano,0)=0)")), QStringLiteral("and"),
                                             AgendaCondition(info, "TfmCPZ", QStringLiteral("DoklSRada"), query));
        sql = Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("CPZ")) + QStringLiteral(" t1"));
        sql.append(WhereClause(JoinCondition(dates, QStringLiteral("and"), valid)));
        if (const QString order = WindowIndexOrder(*dm.taPZ); !order.isEmpty())
            sql.append(QStringLiteral(" ORDER BY ") + order);
        break;
    }
    }
    if (!OpenReportQuery(info, *query, sql))
        return false;
    if (agenda == TVatDateAgenda::Receivables)
        SetStavPZReportLoaded(info);
    else
        SetStdReportLoaded(info);
    return true;
}

void RegisterVatDateChecks()
{
    const struct
    {
        int Type;
        TVatDateAgenda Agenda;
    } members[] = {{2025, TVatDateAgenda::CashDesk},
                   {2125, TVatDateAgenda::Bank},
                   {2224, TVatDateAgenda::InternalDocuments},
                   {2725, TVatDateAgenda::Receivables}};
    for (const auto &m : members) {
        const TVatDateAgenda agenda = m.Agenda;
        ReportTypes().Register(m.Type, [agenda](TrppInfo &info) { return PrepareVatDateCheck(info, agenda); });
    }
}
