/*
 * Adds calculated columns to four item tables, the received and the issued items, each as the open
 * invoice's items and as the all-items view, and fills them. The hook gives each table two
 * handlers: one adds the fields before opening, the other computes them for a row. The hook must
 * therefore run before the tables are opened. The amounts come from the shared amount functions,
 * so the display follows the same rounding as the item rules.
 */
#include "stock/invoices/InvoiceItemDisplayFields.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceItemAmounts.h"
#include "stock/rules/HeaderVatSettings.h"

#include "ledger/codelists/CalcFields.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"

#include <optional>

namespace {

// Keeps an empty field apart from 0, which decides whether an issued amount is empty or a number.
std::optional<double> number(const TField &f)
{
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
}

void setAmount(TField &f, std::optional<double> value)
{
    // Clearing makes an issued item without a price show an empty amount instead of 0.
    if (value)
        f.SetAsFloat(*value);
    else
        f.Clear();
}

// The sets chosen here must match what calcItem writes for the same received and allItems, since
// it looks the fields up by name.
void addItemFields(TDataSet &ds, bool received, bool allItems)
{
    // The cast is not checked at run time, so this handler may be set on TTable objects only.
    auto &table = static_cast<TTable &>(ds);
    if (received && allItems)
        AddCalcFields(table, {{"CaCelkem", ftFloat},
                              {"CaCelkemC", ftFloat},
                              {"CaDPH", ftFloat},
                              {"CaDoklad", ftString, 16},
                              {"LoZaokrDPHUp", ftBoolean},
                              {"LoCenySDPH", ftBoolean},
                              {"LoDPHZaokMist", ftInteger}});
    else if (received)
        AddCalcFields(table, {{"CaCelkem", ftFloat}, {"CaCelkemC", ftFloat}, {"CaDPH", ftFloat}});
    else if (allItems)
        AddCalcFields(table, {{"CaJednCenaSL", ftFloat},
                              {"CaJednCenaSlC", ftFloat},
                              {"CaCelkem", ftFloat},
                              {"CaCelkemC", ftFloat},
                              {"CaDPH", ftFloat},
                              {"CaDoklad", ftString, 16},
                              {"LoZaokrDPHUp", ftBoolean},
                              {"LoCenySDPH", ftBoolean},
                              {"LoDPHZaokMist", ftInteger}});
    else
        AddCalcFields(table, {{"CaJednCenaSL", ftFloat},
                              {"CaJednCenaSlC", ftFloat},
                              {"CaCelkem", ftFloat},
                              {"CaCelkemC", ftFloat},
                              {"CaDPH", ftFloat}});
}

// The VAT settings of the item's header: the open invoice's own while it is the item's, else as stored.
TItemVatSettings headerSettings(TdmS &dm, TDataSet &p, bool received)
{
    TFTable &h = received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
    // Comparing addresses tells whether the row comes from the open invoice's own items. Rows of
    // the all-items views give false, and their header is identified by DoklSRada and DoklSCislo.
    TItemVatSettings s = HeaderVatSettings(dm, h, &p == (received ? dm.taPrijateFaktP : dm.taVydaneFaktP),
                                           p.FieldByName(QStringLiteral("DoklSRada"))->AsString(),
                                           p.FieldByName(QStringLiteral("DoklSCislo"))->AsString());
    // The Slovak setting is read from the company's data, so it is asked for only while a company
    // is open.
    if (dm.Company().IsFirmaOpen())
        s.slovensko = GetFirmaDPHSlovensko(dm);
    return s;
}

void calcItem(TdmS &dm, TDataSet &p, bool received, bool allItems)
{
    const auto f = [&p](const char *name) { return p.FieldByName(QLatin1String(name)); };
    const TItemVatSettings s = headerSettings(dm, p, received);
    const std::optional<double> mnozstvi = number(*f("Mnozstvi"));
    std::optional<double> celkem;
    if (received) {
        // A received amount is always a number: a missing quantity or price gives 0.
        celkem = ReceivedItemAmount(mnozstvi, number(*f("JednCena")));
        f("CaCelkemC")->SetAsFloat(ReceivedItemAmount(mnozstvi, number(*f("JednCenaC"))));
    } else {
        const std::optional<double> sleva = number(*f("ProcSlevy")), recykl = number(*f("RecyklPopl"));
        setAmount(*f("CaJednCenaSL"), IssuedUnitPriceAfterDiscount(number(*f("JednCena")), sleva));
        setAmount(*f("CaJednCenaSlC"), IssuedUnitPriceAfterDiscount(number(*f("JednCenaC")), sleva));
        // Quantity 2, price 100, discount 10 and fee 5 give a unit price of 90 and an amount of
        // 180 + 10 = 190.
        celkem = IssuedItemAmount(mnozstvi, number(*f("JednCena")), sleva, recykl);
        setAmount(*f("CaCelkemC"), IssuedItemAmount(mnozstvi, number(*f("JednCenaC")), sleva, recykl));
    }
    setAmount(*f("CaCelkem"), celkem);
    // The VAT is worked out from the rounded line amount in CaCelkem. It is set as a number even
    // when that amount is empty.
    f("CaDPH")->SetAsFloat(ItemVat(s, number(*f("SazbaDPH")), celkem.value_or(0)));
    // The fields below are added to the all-items views alone, so the open invoice's items must
    // leave here.
    if (!allItems)
        return;
    f("CaDoklad")->SetAsString(f("DoklSRada")->AsString() + f("DoklSCislo")->AsString());
    f("LoZaokrDPHUp")->SetAsBoolean(s.zaokrDPHUp);
    f("LoCenySDPH")->SetAsBoolean(s.cenySDPH);
    f("LoDPHZaokMist")->SetAsInteger(s.dphZaokMist);
}

} // namespace

void HookInvoiceItemDisplayFields(TdmS &dm)
{
    for (const bool received : {true, false})
        for (const bool allItems : {false, true}) {
            TFTable *items = received ? (allItems ? dm.taPFAllP : dm.taPrijateFaktP)
                                      : (allItems ? dm.taVFAllP : dm.taVydaneFaktP);
            items->BeforeOpen = [received, allItems](TDataSet &ds) { addItemFields(ds, received, allItems); };
            // The loop variables are captured by value because the handlers run after the loop has
            // ended; dm is held by reference and must outlive them.
            items->OnCalcFields = [&dm, received, allItems](TDataSet &ds) { calcItem(dm, ds, received, allItems); };
        }
}
