/*
 * Builds the unit and price choices for an item from its price-list card and returns what the user
 * picked. The lookups fill a card record, the row builders turn it into dialog pairs plus a
 * parallel list of results, and the dialog's index selects from that list. Each row adds two
 * strings to the pairs and one entry to the results, so the two must be filled together.
 */
#include "stock/invoices/forms/InvoiceItemChoices.h"

#include "stock/StockReaders.h"
#include "stock/operations/StockLookups.h"

#include "app/dialogs/TfmSelect.h"
#include "lib/util/NumberText.h"

namespace {

QString choiceQuantity(double value)
{
    return FormatFixed(value, 6, 3);
}

QString choicePrice(double value)
{
    return FormatFixed(value, 6, 2);
}

} // namespace

TJednotkaRows JednotkaRows(const TCenikJednotky &j)
{
    TJednotkaRows rows;
    // Checks names alone. A card with a named further unit of quantity 0 and no other passes this
    // test, but gets just the main unit's row.
    if (j.Jednotka1.isEmpty() && j.Jednotka2.isEmpty())
        return rows;
    const auto add = [&rows](const QString &unit, double quantity) {
        rows.Pairs << unit << choiceQuantity(quantity);
        rows.Units << unit;
    };
    // The main unit counts as 1, the base in which the further units' quantities are given.
    add(j.Jednotka, 1);
    if (!j.Jednotka1.isEmpty() && j.MnozstviJ1 > 0)
        add(j.Jednotka1, j.MnozstviJ1);
    if (!j.Jednotka2.isEmpty() && j.MnozstviJ2 > 0)
        add(j.Jednotka2, j.MnozstviJ2);
    return rows;
}

TCenaRows CenikCenaRows(const TCenikCeny &c, double zaklJednVJedn, TInvoiceSide side)
{
    TCenaRows rows;
    const auto add = [&rows, zaklJednVJedn](const QString &name, double price) {
        // Card prices are per main unit. A price of 10.5 with 12 main units in the item's unit
        // gives 126. The pairs take the formatted text, while the result list keeps the
        // unformatted product.
        rows.Pairs << name << choicePrice(price * zaklJednVJedn);
        rows.Prices << price * zaklJednVJedn;
    };
    // Shared by both sides, which place the dealer block at different points of the list.
    const auto dealers = [&add, &c] {
        const double prices[] = {c.CenaD1, c.CenaD2, c.CenaD3, c.CenaD4};
        for (int i = 0; i < 4; ++i)
            add(QStringLiteral("Dealerská ") + QStringLiteral(" D%1").arg(i + 1), prices[i]);
    };
    if (side == TInvoiceSide::Issued) {
        add(QStringLiteral("Prodejní"), c.ProdejniCena);
        dealers();
        add(QStringLiteral("Maloobchodní"), c.MC);
        add(QStringLiteral("Skladová"), c.SkladovaCena);
    } else {
        add(QStringLiteral("Nákupní"), c.NakupniCena);
        add(QStringLiteral("Skladová"), c.SkladovaCena);
        add(QStringLiteral("Prodejní"), c.ProdejniCena);
        dealers();
        add(QStringLiteral("Maloobchodní"), c.MC);
    }
    return rows;
}

// Takes no side: an order's item gets one fixed order, with selling prices ahead of purchase and
// stock prices.
TCenaRows ObjednavkaCenaRows(const TCenikCeny &c, double zaklJednVJedn)
{
    TCenaRows rows;
    const auto add = [&rows, zaklJednVJedn](const QString &name, double price) {
        rows.Pairs << name << choicePrice(price * zaklJednVJedn);
        rows.Prices << price * zaklJednVJedn;
    };
    add(QStringLiteral("Prodejní"), c.ProdejniCena);
    const double dealers[] = {c.CenaD1, c.CenaD2, c.CenaD3, c.CenaD4};
    for (int i = 0; i < 4; ++i)
        add(QStringLiteral("Dealerská ") + QStringLiteral(" D%1").arg(i + 1), dealers[i]);
    add(QStringLiteral("Maloobchodní"), c.MC);
    add(QStringLiteral("Nákupní"), c.NakupniCena);
    add(QStringLiteral("Skladová"), c.SkladovaCena);
    return rows;
}

QString ChooseJednotka(TdmS &dm, const QString &sklad, const QString &polozkaSkladu)
{
    TCenikJednotky jednotky;
    if (!GetCenikJednotky(dm, sklad, polozkaSkladu, jednotky))
        return {};
    const TJednotkaRows rows = JednotkaRows(jednotky);
    if (rows.Units.isEmpty())
        return {};
    // Starting from -1 means that an index the dialog leaves untouched is rejected, as is one
    // beyond the list.
    int index = -1;
    if (SelectJednotka(QStringLiteral("Vyberte jednotku"), rows.Pairs, index) != mrOk || index < 0 ||
        index >= rows.Units.size())
        return {};
    return rows.Units.at(index);
}

namespace {

// Returns the price for the whole item unit, already multiplied. A chosen price of 0 gives the
// caller the same value as a cancel.
double chooseCena(const TCenaRows &rows)
{
    int index = -1;
    if (SelectJednotka(QStringLiteral("Zvolte cenu"), rows.Pairs, index) != mrOk || index < 0 ||
        index >= rows.Prices.size())
        return 0;
    return rows.Prices.at(index);
}

} // namespace

double ChooseCenikCena(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double zaklJednVJedn,
                       TInvoiceSide side)
{
    TCenikCeny ceny;
    // The dialog opens only once the card has been found; a missing card gives 0 directly.
    return GetCenikCeny(dm, sklad, polozkaSkladu, ceny) ? chooseCena(CenikCenaRows(ceny, zaklJednVJedn, side)) : 0;
}

double ChooseObjednavkaCena(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double zaklJednVJedn)
{
    TCenikCeny ceny;
    return GetCenikCeny(dm, sklad, polozkaSkladu, ceny) ? chooseCena(ObjednavkaCenaRows(ceny, zaklJednVJedn)) : 0;
}
