#include "reports/providers/stock/PriceListReports.h"

#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportConditions.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "reports/providers/stock/StockReportSteps.h"

namespace {

// The cards a report lists beyond the navigator and the record range; empty: all.
TSqlText priceListExtra(TPriceListReport kind)
{
    switch (kind) {
    case TPriceListReport::InStock:
        return Sql(QStringLiteral("(COALESCE(Mnozstvi,0)>0)"));
    case TPriceListReport::BelowMinimum:
        // A card without a minimum or a reservation counts them as zero.
        return Sql(QStringLiteral("(COALESCE(Mnozstvi,0)<COALESCE(MinMnozstvi,0)+COALESCE(Rezervace,0))"));
    default:
        return {};
    }
}

// The order of a card's movements, beginning with the card's key that links them to it.
QString movementOrder(TPriceListReport kind)
{
    return kind == TPriceListReport::CardsByType ? QStringLiteral("Sklad;PolozkaSkladu;TypPohybu;Datum;Klic")
                                                 : QStringLiteral("Sklad;PolozkaSkladu;Datum;DoklRada;DoklCislo;Klic");
}

// The movements of the report period (all without one) under each card the report stands on; the
// navigator and the record range choose the cards, not their movements.
void addCardMovements(TrppInfo &info, TDataSet &cards, TPriceListReport kind)
{
    const TSqlText period = BuildNumRangeWhere(QStringLiteral("Datum"), info.OdZadano ? info.DatumOd : QDate(),
                                               info.DoZadano ? info.DatumDo : QDate());
    // The period is the movements' (the cards have no date): the selection text names it so.
    TSqlText unused;
    QString caption;
    BuildObdobiWhere(QStringLiteral("Datum"), {info.DatumOd, info.DatumDo, info.OdZadano, info.DoZadano}, unused, caption);
    QStringList lines = info.PodminkaVyberu.split(QStringLiteral("\r\n"));
    lines.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("Období ")); });
    if (!caption.isEmpty())
        lines << caption;
    info.PodminkaVyberu = lines.join(QStringLiteral("\r\n"));
    TSqlText movements = Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("SPOHYBY")));
    movements.append(WhereClause(period));
    TTable &table = info.Report->WorkTables().CreateFromQuery(QStringLiteral("Pohyby"), movements);
    AddDetailTable(info, cards, table, QStringLiteral("dsAuxDetail"), QStringLiteral("Sklad;PolozkaSkladu"),
                   movementOrder(kind));
}

} // namespace

bool PreparePriceList(TrppInfo &info, TPriceListReport kind)
{
    TAgendaQuery cards;
    cards.Rows = Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("SCENIK")));
    cards.Own = JoinCondition(WarehouseCondition(info, TWarehouseWindow::PriceList), QStringLiteral("and"),
                              priceListExtra(kind));
    cards.OrderBy = QStringLiteral("Sklad, PolozkaSkladu");
    if (!OpenAgendaQuery(info, cards))
        return false;
    if (kind == TPriceListReport::Cards || kind == TPriceListReport::CardsByType)
        addCardMovements(info, *info.DataSet, kind);
    SetStdReportLoaded(info);
    return true;
}

void RegisterPriceListReports()
{
    const struct
    {
        int Type;
        TPriceListReport Kind;
    } types[] = {
        {3000, TPriceListReport::All},          {3001, TPriceListReport::Cards},
        {3002, TPriceListReport::InStock},      {3003, TPriceListReport::BelowMinimum},
        {3004, TPriceListReport::CardsByType},
    };
    for (const auto &t : types)
        ReportTypes().Register(t.Type, [kind = t.Kind](TrppInfo &info) { return PreparePriceList(info, kind); });
}
