#include "stock/orders/OrderStateRecount.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/orders/OrderHeaderRules.h"
#include "stock/orders/OrderReservations.h"
#include "stock/orders/OrderTotals.h"

#include "ledger/DataSetStates.h"
#include "ledger/codelists/MenyRules.h"

#include "data/SharedCalc.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <memory>
#include <vector>

namespace {

struct TOrderState
{
    QString Rada, Cislo, Stav;
};

QStringList storedItemStates(TdmS &dm, const QString &rada, const QString &cislo)
{
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT Stav FROM %1 WHERE DoklSRada = :rada AND DoklSCislo = :cislo")
                 .arg(GetSqlTableName(*dm.taObjP)));
    q.ParamByName(QStringLiteral("rada")) = rada;
    q.ParamByName(QStringLiteral("cislo")) = cislo;
    q.Open();
    QStringList states;
    for (; !q.Eof(); q.Next())
        states << q.FieldByName(QStringLiteral("Stav"))->AsString();
    return states;
}

// The orders the header table shows, walked by a second table object with its link, filter and order.
std::vector<TOrderState> shownOrders(TdmS &dm)
{
    TFTable &header = *dm.taObjH;
    std::unique_ptr<TTable> view = CreateTableClone(header);
    view->SetIndexName(header.IndexName());
    view->SetMasterFields(header.MasterFields());
    view->SetMasterSource(header.MasterSource());
    view->SetFilter(header.Filter());
    view->SetFiltered(header.Filtered());
    view->Open();
    std::vector<TOrderState> orders;
    for (view->First(); !view->Eof(); view->Next()) {
        TOrderState order;
        order.Rada = view->FieldByName(QStringLiteral("DoklSRada"))->AsString();
        order.Cislo = view->FieldByName(QStringLiteral("DoklSCislo"))->AsString();
        order.Stav = view->FieldByName(QStringLiteral("Stav"))->AsString();
        orders.push_back(order);
    }
    return orders;
}

} // namespace

bool RecountOrderStates(TdmS &dm)
{
    HourglassScope hourglass;
    try {
        std::vector<TOrderState> orders = shownOrders(dm);
        TUnitOfWork unit(*dm.dbS());
        const QString sql = QStringLiteral("UPDATE %1 SET Stav = ? WHERE DoklSRada = ? AND DoklSCislo = ?")
                                .arg(GetSqlTableName(*dm.taObjH));
        for (const TOrderState &order : orders) {
            const QString stav = OrderStavFromItems(storedItemStates(dm, order.Rada, order.Cislo));
            if (stav != order.Stav)
                dm.dbS()->ExecSQL(sql, {stav, order.Rada, order.Cislo});
        }
        unit.Commit();
    } catch (const Exception &) {
        return false;
    }
    if (dm.taObjH->Active() && dm.taObjH->State() == dsBrowse)
        dm.taObjH->Refresh();
    return true;
}

bool RecountOrderFromItems(TdmS &dm)
{
    TFTable &header = *dm.taObjH;
    TOrderHeaderRules &rules = *dm.OrderHeaders();
    if (!IsEditing(header))
        header.Edit();
    const QString rada = header.FieldByName(QStringLiteral("DoklSRada"))->AsString();
    const QString cislo = header.FieldByName(QStringLiteral("DoklSCislo"))->AsString();
    const QString items = GetSqlTableName(*dm.taObjP);
    try {
        TUnitOfWork unit(*dm.dbS());
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Stornovano = ? WHERE DoklSRada = ? AND DoklSCislo = ? AND "
                                         "Stornovano IS NULL")
                              .arg(items),
                          {false, rada, cislo});
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Rezervovat = ? WHERE DoklSRada = ? AND DoklSCislo = ? AND "
                                         "Rezervovat IS NULL")
                              .arg(items),
                          {true, rada, cislo});
        QString error;
        if (header.FieldByName(QStringLiteral("Rezervovat"))->AsBoolean() &&
            header.FieldByName(QStringLiteral("Stav"))->AsString() != u"V" &&
            !ReserveOrderItems(dm, rada, cislo, error))
            return false;
        unit.Commit();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &) {
        return false;
    }
    if (dm.taObjP->Active() && dm.taObjP->State() == dsBrowse)
        dm.taObjP->Refresh();
    rules.Recalc();
    return true;
}

void RecountStoredOrderTotals(TdmS &dm, const QString &rada, const QString &cislo)
{
    TDatabase &db = *dm.dbS();
    const QString header = GetSqlTableName(*dm.taObjH);
    TQuery h(&db);
    h.SetSQL(QStringLiteral("SELECT SazbaDPHz, SazbaDPHs, CenySDPH, ZaokrDPHUp, DPHZaokMist, ZaokCelkem, Mena, KurzMn, "
                            "Kurz FROM %1 WHERE DoklSRada = :rada AND DoklSCislo = :cislo")
                 .arg(header));
    h.ParamByName(QStringLiteral("rada")) = rada;
    h.ParamByName(QStringLiteral("cislo")) = cislo;
    h.Open();
    if (h.Eof())
        return;
    const auto field = [&h](const char *name) { return h.FieldByName(QLatin1String(name)); };
    TOrderTotalsRules rules;
    for (const auto &[rate, name] : {std::pair{&rules.sazbaZ, "SazbaDPHz"}, std::pair{&rules.sazbaS, "SazbaDPHs"}})
        if (!field(name)->IsNull())
            *rate = field(name)->AsFloat();
    rules.cenySDPH = field("CenySDPH")->AsBoolean();
    rules.zaokrDPHUp = field("ZaokrDPHUp")->AsBoolean();
    rules.dphZaokMist = field("DPHZaokMist")->AsInteger();
    rules.zaokCelkem = field("ZaokCelkem")->AsInteger();
    rules.slovensko = GetFirmaDPHSlovensko(dm);
    const QString mena = field("Mena")->AsString();
    rules.foreign = !mena.isEmpty() && mena != GetFirmaMena(dm);
    const int kurzMn = field("KurzMn")->AsInteger();
    const double kurz = field("Kurz")->AsFloat();
    h.Close();

    TQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT JednCena, JednCenaC, Mnozstvi, SazbaDPH, CelkemDPHC FROM %1 WHERE DoklSRada = :rada "
                            "AND DoklSCislo = :cislo ORDER BY Klic")
                 .arg(GetSqlTableName(*dm.taObjP)));
    q.ParamByName(QStringLiteral("rada")) = rada;
    q.ParamByName(QStringLiteral("cislo")) = cislo;
    q.Open();
    std::vector<TOrderItemAmounts> items;
    for (; !q.Eof(); q.Next())
        items.push_back(OrderItemAmountsOf(q));
    q.Close();
    const TOrderTotals t = ComputeOrderTotals(rules, items);
    double vlastni = t.celkem;
    QString message;
    if (rules.foreign && !ConvertToVlastniMena(dm.dmL(), mena, kurzMn, kurz, t.celkem, vlastni, message))
        throw Exception(QStringLiteral("%1%2: %3").arg(rada, cislo, message));
    db.ExecSQL(QStringLiteral("UPDATE %1 SET ZaklDPHz = ?, DPHz = ?, ZaklDPHs = ?, DPHs = ?, BezDane = ?, CelkemBezOzn = ?, "
                              "CelkemBezOznC = ?, PocetPolozek = ?, Celkem = ?, CelkemVlastni = ? WHERE DoklSRada = ? AND "
                              "DoklSCislo = ?")
                   .arg(header),
               {t.zaklDPHz, t.dphz, t.zaklDPHs, t.dphs, t.bezDane, t.celkemBezOzn, t.celkemBezOznC, t.pocetPolozek,
                t.celkem, vlastni, rada, cislo});
}

TOrderItemAmounts OrderItemAmountsOf(TDataSet &item)
{
    const auto n = [&](const char *name) { return item.FieldByName(QLatin1String(name))->AsFloat(); };
    TOrderItemAmounts amounts;
    amounts.celkem = CalcCelkemRound(n("JednCena"), n("Mnozstvi"));
    amounts.celkemC = CalcCelkemRound(n("JednCenaC"), n("Mnozstvi"));
    if (!item.FieldByName(QStringLiteral("SazbaDPH"))->IsNull())
        amounts.sazba = n("SazbaDPH");
    amounts.celkemDPHC = n("CelkemDPHC");
    return amounts;
}
