/*
 * Chooses the information boxes shown when an invoice item is saved or deleted. Both entry points
 * first test the document type with applies, then gather the header's state in a TItemContext and
 * decide from it and the item's Odepsat. A save also compares the item with its earlier values. It
 * has to be announced while the items table is still in its edit or insert state, because a new
 * item is recognized by that state.
 */
#include "stock/invoices/InvoiceItemNotices.h"

#include "stock/DataModS.h"
#include "stock/operations/StockLookups.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"

namespace {

// Refers to the tables of dm without owning them, while the flags are a snapshot taken by
// contextOf.
struct TItemContext
{
    TFTable &header;
    TFTable &items;
    QString caption;
    bool stockDocument = false; // the header's stock document is stored
    bool closed = false;
    bool movesStock = false; // the header's CelkemOdepsat is not 0
};

TItemContext contextOf(TdmS &dm, TInvoiceSide side)
{
    const bool received = side == TInvoiceSide::Received;
    TItemContext c{received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH, received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP,
                   received ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury")};
    QString rada, cislo;
    // The lookup also fills rada and cislo, but here only whether the document was found matters.
    c.stockDocument =
        FindSklOperDoklad(dm, c.header.FieldByName(QStringLiteral("DokladSkladu"))->AsString(), rada, cislo);
    c.closed = c.header.FieldByName(QStringLiteral("Ukonceno"))->AsBoolean();
    c.movesStock = c.header.FieldByName(QStringLiteral("CelkemOdepsat"))->AsFloat() != 0;
    return c;
}

bool applies(TdmS &dm, TInvoiceSide side)
{
    TFTable &header = side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
    return IsTypDokladuFDJ(header.FieldByName(QStringLiteral("TypDokladu"))->AsString());
}

void stockDocumentNotice(const TItemContext &c)
{
    ShowInfoMsg(c.caption, QStringLiteral("K tomuto dokladu již existuje příslušný skladový doklad.\nKaždou změnu "
                                          "musíte provést také ve skladovém dokladu %1.")
                               .arg(c.header.FieldByName(QStringLiteral("DokladSkladu"))->AsString()));
}

void closedNotice(const TItemContext &c)
{
    ShowInfoMsg(c.caption, QStringLiteral("Doklad je ukončený. Změna položky nebude mít vliv na stav skladu."));
}

// What the stock document holds of the item: where it lies, what it is and how much of it.
bool changed(const TFTable &items, const std::optional<QVariantList> &old)
{
    const auto oldValue = [&](const char *name) {
        // The old values are found by field index, so the list must follow the table's field
        // order. Without a list each old value reads as an empty text or 0, and a new item counts
        // as changed once one of these fields is filled.
        const int index = items.FieldByName(QLatin1String(name))->Index();
        return old && index < old->size() ? old->at(index) : QVariant();
    };
    for (const char *name : {"Sklad", "PolozkaSkladu", "Text", "Jednotka"})
        if (items.FieldByName(QLatin1String(name))->AsString() != oldValue(name).toString())
            return true;
    // These two are compared as numbers; a quantity going from 5 to 6 counts, while a change of
    // price is not looked at.
    for (const char *name : {"Mnozstvi", "ZaklJednVJedn"})
        if (items.FieldByName(QLatin1String(name))->AsFloat() != oldValue(name).toDouble())
            return true;
    return false;
}

} // namespace

void NotifyStockOfItemSave(TdmS &dm, TInvoiceSide side, const std::optional<QVariantList> &old)
{
    if (!applies(dm, side))
        return;
    const TItemContext c = contextOf(dm, side);
    const bool inserting = c.items.State() == dsInsert;
    const bool odepsat = c.items.FieldByName(QStringLiteral("Odepsat"))->AsBoolean();
    if (side == TInvoiceSide::Received) {
        // A new item with Odepsat set is announced even if changed finds nothing. The two received
        // boxes exclude each other, as this one needs an open document and the next a closed one.
        if (c.stockDocument && !c.closed && (changed(c.items, old) || (inserting && odepsat)))
            stockDocumentNotice(c);
        if (c.closed && c.movesStock)
            closedNotice(c);
        return;
    }
    // A new issued item is announced even on a closed document, so both boxes can follow one
    // another here. Without Odepsat an issued item draws neither.
    if (c.stockDocument && odepsat && (inserting || (!c.closed && changed(c.items, old))))
        stockDocumentNotice(c);
    if (c.closed && c.movesStock && odepsat)
        closedNotice(c);
}

void NotifyStockOfItemDelete(TdmS &dm, TInvoiceSide side)
{
    if (!applies(dm, side))
        return;
    const TItemContext c = contextOf(dm, side);
    const bool odepsat = c.items.FieldByName(QStringLiteral("Odepsat"))->AsBoolean();
    if ((c.stockDocument || c.closed) && (side == TInvoiceSide::Received || odepsat))
        stockDocumentNotice(c);
}
