/*
 * Connects the stock operations window to the serial number dialog: one function tells whether the
 * command applies to the current item, the other gathers the item's data from the header and item
 * tables and starts the entry.
 */
#include "stock/forms/SklOperSerialNumbers.h"

#include "stock/forms/SerialNumbersDialog.h"
#include "stock/forms/TfmSklOper.h"
#include "stock/serials/SerialEntry.h"

#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"

namespace {

QString text(TFTable &table, const char *name)
{
    return table.FieldByName(QLatin1String(name))->AsString();
}

double number(TFTable &table, const char *name)
{
    return table.FieldByName(QLatin1String(name))->AsFloat();
}

} // namespace

bool VyrobniCislaNabidnuta(TfmSklOper &form)
{
    TFTable &p = form.Items();
    // The order matters: the table must be active and hold a row before its fields are read.
    return form.FDBGrid2 && form.FDBGrid2->hasFocus() && p.Active() && !p.IsEmpty() &&
           !text(p, "PolozkaSkladu").trimmed().isEmpty() && number(p, "Mnozstvi") > 0;
}

void ZadaniVyrobnichCisel(TfmSklOper &form)
{
    TFTable &h = form.Header();
    TFTable &p = form.Items();
    if (!h.Active() || h.IsEmpty() || !p.Active() || p.IsEmpty())
        return;
    // The comparison is exact: "N" is handled as a receipt and "R" as an issue, and any other type
    // returns without a dialog.
    const QString typ = text(h, "TypDokladu");
    if (typ != u"N" && typ != u"R")
        return;
    TVyrCislaPolozky polozka;
    polozka.Prijem = typ == u"N";
    polozka.Sklad = text(p, "Sklad");
    polozka.PolozkaSkladu = text(p, "PolozkaSkladu");
    polozka.KlicPol = p.FieldByName(QStringLiteral("Klic"))->AsInteger();
    polozka.Agenda = text(h, "Agenda");
    polozka.DoklRada = text(h, "DoklSRada");
    polozka.DoklCislo = text(h, "DoklSCislo");
    polozka.Datum = h.FieldByName(QStringLiteral("KdyUskutUP"))->AsDateTime().date();

    // The number of rows to offer is worked out from the quantity together with the main units in
    // one unit of the item.
    ZadaniVyrobnichCiselPolozky(form.dmS(), polozka,
                                PocetVyrobnichCisel(number(p, "Mnozstvi"), number(p, "ZaklJednVJedn")));
}
