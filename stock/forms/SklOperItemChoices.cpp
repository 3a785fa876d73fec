/*
 * Builds the list of a card's prices converted to the item's unit and lets the user choose one of
 * them.
 */
#include "stock/forms/SklOperItemChoices.h"

#include "stock/operations/StockLookups.h"

#include "app/dialogs/TfmSelect.h"
#include "lib/util/NumberText.h"

TSklOperCenaRows SklOperCenaRows(const TCenikCeny &c, double zaklJednVJedn)
{
    TSklOperCenaRows rows;
    // Each call adds two strings to Pairs and one number to Prices, so row i is Pairs 2i and 2i+1
    // and Prices i. A price of 12.5 with 10 main units in the unit gives 125; Prices keeps the
    // product unformatted.
    const auto add = [&rows, zaklJednVJedn](const QString &name, double price) {
        rows.Pairs << name << FormatFixed(price * zaklJednVJedn, 6, 2);
        rows.Prices << price * zaklJednVJedn;
    };
    add(QStringLiteral("Skladová"), c.SkladovaCena);
    add(QStringLiteral("Nákupní"), c.NakupniCena);
    add(QStringLiteral("Prodejní"), c.ProdejniCena);
    const double dealers[] = {c.CenaD1, c.CenaD2, c.CenaD3, c.CenaD4};
    for (int i = 0; i < 4; ++i)
        add(QStringLiteral("Dealerská ") + QStringLiteral(" D%1").arg(i + 1), dealers[i]);
    add(QStringLiteral("Maloobchodní"), c.MC);
    return rows;
}

double ChooseSklOperCena(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double zaklJednVJedn)
{
    TCenikCeny ceny;
    if (!GetCenikCeny(dm, sklad, polozkaSkladu, ceny))
        return 0;
    const TSklOperCenaRows rows = SklOperCenaRows(ceny, zaklJednVJedn);
    int index = -1;
    // The index counts rows and not strings, which is why it is checked against Prices.
    if (SelectJednotka(QStringLiteral("Zvolte cenu"), rows.Pairs, index) != mrOk || index < 0 ||
        index >= rows.Prices.size())
        return 0;
    return rows.Prices.at(index);
}
