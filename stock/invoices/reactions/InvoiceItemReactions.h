#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QString>

class TDataSet;
class TdmS;
class TField;
class TFTable;
struct TCenikProdej;
class TInvoiceReactionContext;

// What an invoice item derives while it is typed: a price-list item or bar code fills the line from the
// card at the header's price level, a unit rescales the price, a posting kind brings its accounts and
// VAT type, and every change of quantity, price or discount refreshes the line's VAT and base. Each
// chain is one routine; a field set inside one runs that field's own chain.
class TInvoiceItemReactions
{
public:
    explicit TInvoiceItemReactions(TInvoiceReactionContext &context);
    ~TInvoiceItemReactions();
    TInvoiceItemReactions(const TInvoiceItemReactions &) = delete;
    TInvoiceItemReactions &operator=(const TInvoiceItemReactions &) = delete;

    void PolozkaSkladuChange();
    void CarovyKodChange();
    void JednotkaChange();
    void DruhChange();
    void TypPolozkyChange();
    void ZalohaChange();
    void OdepsatChange();
    void TypDPHChange();
    void SazbaDPHChange();
    void ZakladDPHChange();
    void QuantityChange(); // Mnozstvi, ZaklJednVJedn
    void PriceChange();    // JednCena, ProcSlevy
    void JednCenaCChange();

    // A typed price: blank clears it, a number keeps six decimals.
    static void PriceSetText(TField &field, const QString &text);
    // A typed rate or fee: blank clears it, a number keeps two decimals.
    static void FloatSetText(TField &field, const QString &text);
    // A typed code in capitals.
    static void UpCaseText(TField &field, const QString &text);

private:
    void receivedCard();
    void issuedCard();
    void kindOfType();
    void refreshVat();
    void checkAvailability();
    double vatOnTop(double base) const;

    TInvoiceReactionContext &m_c;
};

// The own-currency VAT bases of the open invoice's stored items at its new rate, written when the
// header is saved (in its unit of work); a cancelled header edit drops them.
void RepriceItemsForRate(TInvoiceReactionContext &context);
// Inside the header's unit of work: the own-currency VAT bases of the invoice's stored items at the
// header's currency and rate.
void WriteRepricedItems(TdmS &dm, TInvoiceSide side, const TDataSet &header, TFTable &items);

// The card's unit price for one basic unit at the issued invoice's price level (TypCeny): a dealer level,
// the retail price (computed from the selling price with VAT when the card keeps none) or the selling
// price.
double IssuedPriceOfLevel(const TInvoiceReactionContext &context, const TCenikProdej &card);

// An issued invoice paid in cash, by postal order or cash on delivery, outside the Slovak rules.
bool IsCashPaymentRule(const QString &zpusobUhrady, bool slovensko);
