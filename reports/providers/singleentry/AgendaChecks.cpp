#include "reports/providers/singleentry/AgendaChecks.h"

#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

struct TAgendaRows
{
    const char *Form;
    QString SeriesField;
    TSqlText Rows;
    QString DateField;
};

// The documents of the agenda, one relation: bank statement lines with their statement's date and
// designation.
TAgendaRows agendaRows(const TrppInfo &info, TCheckedAgenda agenda)
{
    const auto all = [&info](const char *table) {
        return Sql(QStringLiteral("SELECT t1.* FROM ") + AgendaTable(info, QLatin1String(table)) +
                   QStringLiteral(" t1"));
    };
    switch (agenda) {
    case TCheckedAgenda::CashDesk:
        return {"TfmCPokladna", QStringLiteral("DoklRada"), all("CPOKL"), QStringLiteral("KdyUcPripad")};
    case TCheckedAgenda::InternalDocuments:
        return {"TfmCIntDokl", QStringLiteral("DoklRada"), all("CINTDOKL"), QStringLiteral("KdyUcPripad")};
    case TCheckedAgenda::Receivables:
        return {"TfmCPZ", QStringLiteral("DoklSRada"), all("CPZ"), QStringLiteral("KdyUcPripad")};
    case TCheckedAgenda::Bank:
        break;
    }
    return {"TfmCBanka", QStringLiteral("DoklRada"),
            Sql(QStringLiteral("SELECT t1.*, tBH.KdyVystaveno AS KdyVystaveno, tBH.Doklad AS Doklad FROM ") +
                AgendaTable(info, QStringLiteral("CBANKAP")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
                AgendaTable(info, QStringLiteral("CBANKA")) +
                QStringLiteral(" tBH ON (t1.DoklRada=tBH.DoklRada) AND (t1.DoklCislo=tBH.DoklCislo)")),
            QStringLiteral("KdyVystaveno")};
}

} // namespace

bool PrepareUnpostedDocuments(TrppInfo &info, TCheckedAgenda agenda)
{
    const TAgendaRows rows = agendaRows(info, agenda);
    TAgendaQuery list;
    list.Rows = rows.Rows;
    list.Form = rows.Form;
    list.SeriesField = rows.SeriesField;
    if (agenda == TCheckedAgenda::Receivables) {
        list.Own = Sql(QStringLiteral("(Uctovano='N')AND((COALESCE(TypDokladu,'')<>'P')AND(COALESCE(TypDokladu,'')<>'Z')"
                                      "OR(COALESCE(TypDokladu,'')=''))"));
        list.OrderBy = QStringLiteral("DoklSRada, KdyUcPripad, DoklSCislo");
    } else {
        list.Own = Sql(QStringLiteral("(Uctovano='N')and(COALESCE(ZpusobUctovani,'')<>'S')"));
        list.OrderBy = QStringLiteral("DoklRada, ") + rows.DateField + QStringLiteral(", DoklCislo");
    }
    if (!OpenAgendaQuery(info, list))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareDuplicateVariableSymbols(TrppInfo &info, TCheckedAgenda agenda)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const TAgendaRows rows = agendaRows(info, agenda);
    const TSqlText condition = AgendaCondition(info, rows.Form, rows.SeriesField, query);
    // An empty symbol is no symbol: it is never counted.
    TSqlText repeated = Sql(QStringLiteral("SELECT VarSym, COUNT(*) AS Pocet FROM ("));
    repeated.append(rows.Rows).append(QStringLiteral(") t1")).append(WhereClause(condition));
    repeated.append(QStringLiteral(" GROUP BY VarSym HAVING COUNT(NULLIF(VarSym,''))>1"));
    TTable &symbols = info.Report->WorkTables().CreateFromQuery(QStringLiteral("DuplVarSym"), repeated);
    // Every document of the agenda with such a symbol, also outside the report's condition.
    TSqlText sql = Sql(QStringLiteral("SELECT tR.Pocet AS Pocet, tp.* FROM ") + info.Report->WorkTables().SqlName(symbols) +
                       QStringLiteral(" tR LEFT OUTER JOIN ("));
    sql.append(rows.Rows).append(QStringLiteral(") tp ON (tp.VarSym=tR.VarSym) ORDER BY tp.VarSym, tp.") +
                                 rows.SeriesField + QStringLiteral(", tp.") + rows.DateField);
    return OpenReportQuery(info, *query, sql);
}

void RegisterAgendaChecks()
{
    const struct
    {
        int Unposted, Duplicates;
        TCheckedAgenda Agenda;
    } members[] = {{2023, 2024, TCheckedAgenda::CashDesk},
                   {2123, 2124, TCheckedAgenda::Bank},
                   {2223, 0, TCheckedAgenda::InternalDocuments},
                   {2723, 2724, TCheckedAgenda::Receivables}};
    for (const auto &m : members) {
        const TCheckedAgenda agenda = m.Agenda;
        ReportTypes().Register(m.Unposted, [agenda](TrppInfo &info) { return PrepareUnpostedDocuments(info, agenda); });
        if (m.Duplicates)
            ReportTypes().Register(m.Duplicates,
                                   [agenda](TrppInfo &info) { return PrepareDuplicateVariableSymbols(info, agenda); });
    }
}
