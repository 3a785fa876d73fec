#include "reports/providers/stock/StockOperationReports.h"

#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "reports/providers/stock/StockReportSteps.h"
#include "stock/DataModS.h"

namespace {

TSqlText operationHeaderRows(const TrppInfo &info)
{
    return Sql(QStringLiteral("SELECT t1.*, t2.Nazev AS RadaNazev FROM ") +
               AgendaTable(info, QStringLiteral("SKLOPERH")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("LDOKLADY")) + QStringLiteral(" t2 ON (t1.DoklSRada=t2.Rada)"));
}

// The items of the operations the report prints, each with the columns of its price-list card under
// names of their own (empty for an item whose card is missing).
void addOperationItems(TrppInfo &info, TDataSet &headers, const TSqlText &selected)
{
    TSqlText items =
        Sql(QStringLiteral("SELECT tP.*, tC.Nazev AS CenikNazev, tC.CarovyKod AS CenikCarovyKod, "
                           "tC.Poloha AS CenikPoloha, tC.Mnozstvi AS CenikMnozstvi, "
                           "tC.SkladovaCena AS CenikSkladovaCena, tC.ProdejniCena AS CenikProdejniCena FROM ") +
            AgendaTable(info, QStringLiteral("SKLOPERP")) + QStringLiteral(" tP INNER JOIN ("));
    items.append(selected);
    items.append(
        QStringLiteral(") tH ON (tP.DoklSRada=tH.DoklSRada) AND (tP.DoklSCislo=tH.DoklSCislo) LEFT OUTER JOIN ") +
        AgendaTable(info, QStringLiteral("SCENIK")) +
        QStringLiteral(" tC ON (tP.Sklad=tC.Sklad) AND (tP.PolozkaSkladu=tC.PolozkaSkladu)"));
    TTable &table = info.Report->WorkTables().CreateFromQuery(QStringLiteral("Polozky"), items);
    AddDetailTable(info, headers, table, QStringLiteral("dsAuxDetail"), QStringLiteral("DoklSRada;DoklSCislo"),
                   QStringLiteral("DoklSRada;DoklSCislo;Klic"));
}

} // namespace

bool PrepareStockOperations(TrppInfo &info, bool withItems)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const TSqlText condition = AgendaCondition(info, "TfmSklOper", QStringLiteral("DoklSRada"), query);
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ("));
    sql.append(operationHeaderRows(info)).append(QStringLiteral(") t1")).append(WhereClause(condition));
    const QString order = withItems ? QStringLiteral("DoklSRada, KdyUskutUP, DoklSCislo")
                                    : WindowIndexOrder(*StockReportModule(info).taSklOperH);
    if (!order.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + order);
    if (!OpenReportQuery(info, *query, sql))
        return false;
    if (withItems) {
        // The items of the headers the condition chose; a record filter on the headers only narrows them.
        TSqlText selected = Sql(QStringLiteral("SELECT t1.DoklSRada, t1.DoklSCislo FROM ("));
        selected.append(operationHeaderRows(info)).append(QStringLiteral(") t1")).append(WhereClause(condition));
        addOperationItems(info, *query, selected);
    }
    SetStdReportLoaded(info);
    return true;
}

void RegisterStockOperationReports()
{
    ReportTypes().Register(3300, [](TrppInfo &info) { return PrepareStockOperations(info, false); });
    ReportTypes().Register(3301, [](TrppInfo &info) { return PrepareStockOperations(info, true); });
}
