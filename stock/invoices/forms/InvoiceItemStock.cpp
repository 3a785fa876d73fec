/*
 * Turns a card's stock record into name and value pairs and shows them in a list.
 */
#include "stock/invoices/forms/InvoiceItemStock.h"

#include "stock/operations/StockLookups.h"

#include "app/dialogs/TfmSelect.h"
#include "lib/util/NumberText.h"

namespace {

QString quantityText(double value)
{
    return FormatFixed(value, 6, 3);
}

} // namespace

QStringList StavSkladuPairs(const TCenikStav &stav)
{
    // With 10 in stock, 2 blocked and a minimum of 3, 5 can be issued. The result goes negative
    // when blocked and minimum exceed the stock. Reserved quantities are listed but not
    // subtracted.
    return {QStringLiteral("Lze vyskladnit"), quantityText(stav.Mnozstvi - stav.Blokace - stav.MinMnozstvi),
            QStringLiteral("Stav skladu"),    quantityText(stav.Mnozstvi),
            QStringLiteral("Blokováno"),      quantityText(stav.Blokace),
            QStringLiteral("Minimální stav"), quantityText(stav.MinMnozstvi),
            QStringLiteral("Rezervováno"),    quantityText(stav.Rezervace),
            QStringLiteral("Objednáno"),      quantityText(stav.Objednano)};
}

void ShowStavSkladu(TdmS &dm, const QString &sklad, const QString &polozkaSkladu)
{
    TCenikStav stav;
    if (!GetCenikStav(dm, sklad, polozkaSkladu, stav))
        return;
    // Needed by the call; the row picked is not used.
    int index = -1;
    ShowVlastnosti(QStringLiteral("Stav Skladu"), StavSkladuPairs(stav), index);
}
