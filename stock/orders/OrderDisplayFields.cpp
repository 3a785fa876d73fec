#include "stock/orders/OrderDisplayFields.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/operations/StockLookups.h"
#include "stock/orders/OrderTotals.h"
#include "stock/rules/HeaderVatSettings.h"

#include "ledger/FieldRoutines.h"
#include "ledger/codelists/CalcFields.h"

#include "data/CodeNames.h"
#include "data/LegalLookups.h"
#include "data/SharedCalc.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"

namespace {

void addOrderHeaderFields(TDataSet &ds)
{
    AddCalcFields(static_cast<TTable &>(ds),
                  {{"CaOznDPHz", ftString, 10},     {"CaOznDPHs", ftString, 10},      {"CaOznDPH0", ftString, 2},
                   {"CaPocetPolozek", ftString, 12}, {"CaCelkemTabDPH", ftFloat},      {"CaSumZakladDPH", ftFloat},
                   {"CaStavNazev", ftString, 20},    {"CaNazevDokladu", ftString, 30}, {"calaDodavatel", ftString, 12},
                   {"CaMenaFirmy", ftString, 3},     {"CaNazevZpUhrady", ftString, 30}, {"caSourceName", ftString, 15},
                   {"CaKurzMnTxt", ftString, 12}});
}

void addOrderItemFields(TDataSet &ds)
{
    AddCalcFields(static_cast<TTable &>(ds), {{"CaCelkem", ftFloat},
                                              {"CaCelkemC", ftFloat},
                                              {"CaDPH", ftFloat},
                                              {"CaStavNazev", ftString, 20},
                                              {"CaDoklad", ftString, 16}});
}

void calcOrderHeader(TdmS &dm, TDataSet &h)
{
    const auto f = [&h](const char *name) { return h.FieldByName(QLatin1String(name)); };
    const auto n = [&f](const char *name) { return f(name)->AsFloat(); };
    const auto set = [&f](const char *name, const QVariant &value) { f(name)->SetValue(value); };
    set("CaOznDPHz", FormatPercent(n("SazbaDPHz")));
    set("CaOznDPHs", FormatPercent(n("SazbaDPHs")));
    set("CaOznDPH0", QStringLiteral("--"));
    set("CaPocetPolozek", QStringLiteral("(%1)").arg(f("PocetPolozek")->AsInteger()));
    set("CaCelkemTabDPH", n("ZaklDPHz") + n("ZaklDPHs") + n("DPHz") + n("DPHs") + n("BezDane"));
    set("CaSumZakladDPH", n("ZaklDPHz") + n("ZaklDPHs") + n("BezDane"));
    set("CaStavNazev", GetStavObjednavkyText(f("Stav")->AsString()));
    QString partner, caption;
    GetObjednavkaTexts(f("TypDokladu")->AsString(), partner, caption);
    set("CaNazevDokladu", caption);
    set("calaDodavatel", partner);
    set("CaMenaFirmy", GetFirmaMena(dm));
    set("CaNazevZpUhrady", GetZpusobUhradyNazev(f("ZpusobUhrady")->AsString()));
    set("caSourceName", GetZdrojNazev(f("Zdroj")->AsString()));
    set("CaKurzMnTxt", f("KurzMn")->IsNull() ? QString() : GetKurzMnText(f("KurzMn")->AsInteger()));
}

// The item's VAT by its order's rounding and whether its prices include VAT.
void calcOrderItem(TdmS &dm, TDataSet &p)
{
    const auto f = [&p](const char *name) { return p.FieldByName(QLatin1String(name)); };
    const double celkem = CalcCelkemRound(f("JednCena")->AsFloat(), f("Mnozstvi")->AsFloat());
    f("CaCelkem")->SetAsFloat(celkem);
    f("CaCelkemC")->SetAsFloat(CalcCelkemRound(f("JednCenaC")->AsFloat(), f("Mnozstvi")->AsFloat()));
    f("CaStavNazev")->SetAsString(GetStavObjednavkyText(f("Stav")->AsString()));
    f("CaDoklad")->SetAsString(f("DoklSRada")->AsString() + f("DoklSCislo")->AsString());
    TOrderTotalsRules rules;
    const TItemVatSettings header = HeaderVatSettings(dm, *dm.taObjH, &p == dm.taObjP, f("DoklSRada")->AsString(),
                                                      f("DoklSCislo")->AsString());
    rules.cenySDPH = header.cenySDPH;
    rules.zaokrDPHUp = header.zaokrDPHUp;
    rules.dphZaokMist = header.dphZaokMist;
    rules.slovensko = GetFirmaDPHSlovensko(dm);
    f("CaDPH")->SetAsFloat(OrderItemDph(rules, f("SazbaDPH")->AsFloat(), celkem));
}

} // namespace

void HookOrderDisplayFields(TdmS &dm)
{
    dm.taObjH->BeforeOpen = addOrderHeaderFields;
    dm.taObjH->OnCalcFields = [&dm](TDataSet &ds) { calcOrderHeader(dm, ds); };
    for (TFTable *items : {dm.taObjP, dm.taObAllP}) {
        items->BeforeOpen = addOrderItemFields;
        items->OnCalcFields = [&dm](TDataSet &ds) { calcOrderItem(dm, ds); };
    }
}
