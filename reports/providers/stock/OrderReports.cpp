#include "reports/providers/stock/OrderReports.h"

#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "reports/providers/stock/StockReportSteps.h"
#include "stock/DataModS.h"

namespace {

constexpr const char *kOrdersWindow = "TfmSObjednavky";

bool isOrderItemReport(TOrderReport kind)
{
    return kind == TOrderReport::Items || kind == TOrderReport::ItemsNotFulfilled ||
           kind == TOrderReport::ItemsFulfilled || kind == TOrderReport::ItemsPartly;
}

// The state a report asks of its orders or items: "N" not fulfilled, "V" fulfilled, "C" partly; empty: any.
QString orderReportState(TOrderReport kind)
{
    switch (kind) {
    case TOrderReport::NotFulfilled:
    case TOrderReport::ItemsNotFulfilled:
        return QStringLiteral("N");
    case TOrderReport::Fulfilled:
    case TOrderReport::ItemsFulfilled:
        return QStringLiteral("V");
    case TOrderReport::Partly:
    case TOrderReport::ItemsPartly:
        return QStringLiteral("C");
    default:
        return {};
    }
}

QString orderReportOrder(const TrppInfo &info, TOrderReport kind)
{
    switch (kind) {
    case TOrderReport::WindowOrder:
        return WindowIndexOrder(*StockReportModule(info).taObjH);
    case TOrderReport::Items:
        return QStringLiteral("Sklad, PolozkaSkladu, DoklSRada, DoklSCislo");
    case TOrderReport::ItemsNotFulfilled:
    case TOrderReport::ItemsFulfilled:
    case TOrderReport::ItemsPartly:
        return QStringLiteral("PolozkaSkladu, DoklSRada, DoklSCislo");
    default:
        return QStringLiteral("DoklSRada, Datum, DoklSCislo");
    }
}

// The order headers with their series' name and the texts above and below the items.
TSqlText orderHeaderRows(const TrppInfo &info)
{
    const QString memo = AgendaTable(info, QStringLiteral("LMEMO"));
    return Sql(QStringLiteral("SELECT t1.*, t2.Nazev AS RadaNazev, t3.Poznamka AS TextNahoru, t4.Poznamka AS TextDolu "
                              "FROM ") +
               AgendaTable(info, QStringLiteral("SOBJH")) + QStringLiteral(" t1 LEFT OUTER JOIN ") + memo +
               QStringLiteral(" t3 ON (t1.TextNahoruKlic=t3.Klic) LEFT OUTER JOIN ") + memo +
               QStringLiteral(" t4 ON (t1.TextDoluKlic=t4.Klic) LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("LDOKLADY")) + QStringLiteral(" t2 ON (t1.DoklSRada=t2.Rada)"));
}

// The order items with the date, partner and state of their order under names of their own, so that
// every condition (the series, the state, the record range) names the item's own columns and the period
// the order's date.
TSqlText orderItemRows(const TrppInfo &info)
{
    return Sql(QStringLiteral("SELECT tP.*, t2.Nazev AS RadaNazev, tH.Datum AS Datum, tH.DokladS AS DokladS, "
                              "tH.Firma AS Firma, tH.FirmaNazev AS FirmaNazev, tH.Stav AS StavObjednavky FROM ") +
               AgendaTable(info, QStringLiteral("SOBJP")) + QStringLiteral(" tP LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("LDOKLADY")) +
               QStringLiteral(" t2 ON (tP.DoklSRada=t2.Rada) LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("SOBJH")) +
               QStringLiteral(" tH ON (tP.DoklSRada=tH.DoklSRada) AND (tP.DoklSCislo=tH.DoklSCislo)"));
}

// The total ordered quantity of each warehouse, item, text and unit over the items the record range or
// period selects; items without a warehouse or an item code are left out. The navigator does not apply.
bool prepareOrderedQuantities(TrppInfo &info)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const TSqlText known = Sql(QStringLiteral("(COALESCE(Sklad,'')<>'') AND (COALESCE(PolozkaSkladu,'')<>'')"));
    TSqlText sql = Sql(QStringLiteral("SELECT Sklad, PolozkaSkladu, Text, Jednotka, SUM(Mnozstvi) AS SumMnozstvi FROM ("));
    sql.append(orderItemRows(info)).append(QStringLiteral(") t1"));
    sql.append(WhereClause(JoinCondition(ApplyReportParamFilter(info, nullptr), QStringLiteral("and"), known)));
    sql.append(QStringLiteral(" GROUP BY Sklad, PolozkaSkladu, Text, Jednotka ORDER BY Sklad, PolozkaSkladu"));
    return OpenReportQuery(info, *query, sql);
}

} // namespace

bool PrepareOrderReport(TrppInfo &info, TOrderReport kind)
{
    if (kind == TOrderReport::QuantitiesPerItem) {
        if (!prepareOrderedQuantities(info))
            return false;
        SetStdReportLoaded(info);
        return true;
    }
    TAgendaQuery orders;
    orders.Rows = isOrderItemReport(kind) ? orderItemRows(info) : orderHeaderRows(info);
    orders.Form = kOrdersWindow;
    orders.SeriesField = QStringLiteral("DoklSRada");
    if (const QString state = orderReportState(kind); !state.isEmpty())
        orders.Own = Sql(QStringLiteral("(Stav=")).append(SqlParam(state)).append(QStringLiteral(")"));
    orders.OrderBy = orderReportOrder(info, kind);
    if (!OpenAgendaQuery(info, orders))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterOrderReports()
{
    const struct
    {
        int Type;
        TOrderReport Kind;
    } types[] = {
        {3104, TOrderReport::WindowOrder},       {3100, TOrderReport::All},
        {3102, TOrderReport::NotFulfilled},      {3101, TOrderReport::Fulfilled},
        {3103, TOrderReport::Partly},            {3110, TOrderReport::Items},
        {3112, TOrderReport::ItemsNotFulfilled}, {3111, TOrderReport::ItemsFulfilled},
        {3113, TOrderReport::ItemsPartly},       {3106, TOrderReport::QuantitiesPerItem},
    };
    for (const auto &t : types)
        ReportTypes().Register(t.Type, [kind = t.Kind](TrppInfo &info) { return PrepareOrderReport(info, kind); });
}
