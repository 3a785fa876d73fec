#include "reports/providers/stock/MovementReports.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportConditions.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "reports/providers/stock/StockReportSteps.h"
#include "stock/yearend/StockState.h"

namespace {

struct TMovementList
{
    int Type;
    bool WithoutTransfers;
    const char *Order; // after the warehouse
};

// 3203 and 3206 prepare the same rows; their templates differ.
constexpr TMovementList kMovementLists[] = {
    {3200, false, "Datum, DoklRada, DoklCislo"},
    {3201, false, "TypPohybu, Datum, DoklRada, DoklCislo"},
    {3202, false, "DoklRada, DoklCislo, Datum"},
    {3203, false, "PolozkaSkladu"},
    {3204, true, "Datum"},
    {3205, true, "PolozkaSkladu"},
    {3206, false, "PolozkaSkladu"},
};

const TMovementList *findList(int reportType)
{
    for (const TMovementList &list : kMovementLists)
        if (list.Type == reportType)
            return &list;
    return nullptr;
}

// The movements with their warehouse's name.
TSqlText movementRows(const TrppInfo &info)
{
    return Sql(QStringLiteral("SELECT t1.*, t2.Nazev AS SkladNazev FROM ") +
               AgendaTable(info, QStringLiteral("SPOHYBY")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("SSKLADY")) + QStringLiteral(" t2 ON (t1.Sklad=t2.Sklad)"));
}

} // namespace

bool PrepareMovementList(TrppInfo &info, int reportType)
{
    const TMovementList *list = findList(reportType);
    if (!list)
        return false;
    // The period of the movements' date replaces the selection text; the warehouse adds its line.
    TSqlText period;
    BuildObdobiWhere(QStringLiteral("Datum"), {info.DatumOd, info.DatumDo, info.OdZadano, info.DoZadano}, period,
                     info.PodminkaVyberu);
    TSqlText own = JoinCondition(WarehouseCondition(info, TWarehouseWindow::Movements), QStringLiteral("and"), period);
    if (list->WithoutTransfers)
        own = JoinCondition(own, QStringLiteral("and"), Sql(QStringLiteral("(COALESCE(Prevod,0)=0)")));
    TAgendaQuery movements;
    movements.Rows = movementRows(info);
    movements.Own = own;
    movements.OrderBy = QStringLiteral("Sklad, ") + QString::fromLatin1(list->Order);
    if (!OpenAgendaQuery(info, movements))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareMovementValues(TrppInfo &info, bool byDocument)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const QString groups = byDocument ? QStringLiteral("Doklad, UcetMD, UcetDal") : QStringLiteral("UcetMD, UcetDal");
    // The stock value of a movement: its stock price per base unit × quantity × base units per unit.
    TSqlText sql = Sql(QStringLiteral("SELECT ") + groups +
                       QStringLiteral(", SUM(SkladovaCena*Mnozstvi*ZaklJednVJedn) AS Celkem FROM ") +
                       AgendaTable(info, QStringLiteral("SPOHYBY")) + QStringLiteral(" t1"));
    sql.append(WhereClause(ApplyReportParamFilter(info, query)));
    sql.append(QStringLiteral(" GROUP BY ") + groups + QStringLiteral(" ORDER BY ") + groups);
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareInventoryList(TrppInfo &info)
{
    // The stock of every card at the period's end date, as the stock module itself computes it for the
    // inventory and the year-end; without an end date no movement is up to it and the list is empty.
    const QDate datum = info.DoZadano ? info.DatumDo : QDate();
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable &state = tables.Create(QStringLiteral("StavSkl"), StavSkladuFields());
    if (datum.isValid()) {
        const TStavSkladu stav = StavSkladuKDatu(StockReportModule(info), QString(), true, datum);
        TUnitOfWork unit(tables.Database());
        VlozStavKaret(tables.Database(), tables.SqlName(state), stav);
        unit.Commit();
    }
    info.PodminkaVyberu = QStringLiteral("Inventura k :") +
                          (datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    if (!OpenReportQuery(info, *query,
                         Sql(QStringLiteral("SELECT * FROM ") + tables.SqlName(state) +
                             QStringLiteral(" ORDER BY Sklad, PolozkaSkladu"))))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterMovementReports()
{
    for (const TMovementList &list : kMovementLists)
        ReportTypes().Register(list.Type, [type = list.Type](TrppInfo &info) { return PrepareMovementList(info, type); });
    ReportTypes().Register(3210, [](TrppInfo &info) { return PrepareMovementValues(info, false); });
    ReportTypes().Register(3211, [](TrppInfo &info) { return PrepareMovementValues(info, true); });
    ReportTypes().Register(3220, PrepareInventoryList);
}
