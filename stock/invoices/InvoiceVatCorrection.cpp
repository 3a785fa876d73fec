#include "stock/invoices/InvoiceVatCorrection.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderTotals.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/Rounding.h"
#include "platform/db/TField.h"

namespace {

TFTable &vatHeader(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
}

// One rate: the adjustment takes the actual VAT less the computed one; true when the VAT changed.
bool correctRate(TFTable &h, const char *dph, const char *uprava, double actual)
{
    TField *vat = h.FieldByName(QLatin1String(dph));
    TField *adjustment = h.FieldByName(QLatin1String(uprava));
    if (vat->AsFloat() == actual)
        return false;
    const double computed = vat->AsFloat() - adjustment->AsFloat();
    adjustment->SetAsFloat(double(RoundEx(-2, actual - computed)));
    vat->SetAsFloat(actual);
    return true;
}

} // namespace

bool CanCorrectInvoiceVat(TdmS &dm, TInvoiceSide side)
{
    TFTable &h = vatHeader(dm, side);
    if (!h.Active() || h.IsEmpty() || h.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() == 0)
        return false;
    // an invoice without a currency is kept in the company's own
    const QString mena = h.FieldByName(QStringLiteral("Mena"))->AsString();
    return mena.isEmpty() || mena == GetFirmaMena(dm);
}

bool CorrectInvoiceVat(TdmS &dm, TInvoiceSide side, const TActualVat &actual)
{
    TFTable &h = vatHeader(dm, side);
    if (h.State() != dsEdit && h.State() != dsInsert)
        h.Edit();
    bool changed = false;
    // the amounts are set as a whole; the reactions to a typed amount stay out of it
    WithoutFieldChanges(h, [&] {
        changed = correctRate(h, "DPHz", "UpravDPHz", actual.Zakladni);
        changed = correctRate(h, "DPHs", "UpravDPHs", actual.Snizena) || changed;
    });
    if (!changed)
        return false;
    RetotalInvoiceHeader(dm, side);
    h.Post();
    return true;
}
