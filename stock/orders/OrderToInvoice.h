#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QString>

class TdmS;

// An order typed into an invoice fills the invoice being edited: the partner, symbols, texts, cost
// centre and amounts of the order's header (an issued invoice also its transport, payment and due date),
// one invoice item per order item through the invoice items' own save, and the order's Faktura names the
// invoice, all in one unit of work with the invoice's save. False when the order's header is not there (its
// items are loaded all the same), and when the fill failed: then the user is told why, nothing of the order
// is in the invoice and the order is not marked.
bool LoadObjednavkaToFaktura(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo);

// The pieces of the fill, for a new invoice filled at its save (the invoice header's rules), which stores
// the header, the items and the order's back-link in one unit of its own.
// The order's header into the invoice header being edited or inserted; false when it is not there.
bool CopyObjednavkaToFakturaH(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo);
// Whether the order has items to fill.
bool HasObjednavkaItems(TdmS &dm, const QString &rada, const QString &cislo);
// Inside the fill's unit: one invoice item per order item through the invoice items' own save.
void AppendObjednavkaToFakturaP(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo);
// Inside the fill's unit: the order names the invoice (its Faktura).
void MarkObjednavkaFaktura(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo);
// What the user is told when the fill failed and nothing of it was stored.
QString ObjednavkaFillFailedText(const QString &order, const QString &reason);

// The rule of the invoices' order label (Objednavka), bound while the tables are open: a label typed into
// an invoice being edited offers to fill it from the order, unless the order was loaded into this invoice
// already; the same label typed again is not asked about again.
class TInvoiceOrderLabel
{
public:
    TInvoiceOrderLabel(TdmS &dm, TInvoiceSide side);
    ~TInvoiceOrderLabel();
    TInvoiceOrderLabel(const TInvoiceOrderLabel &) = delete;
    TInvoiceOrderLabel &operator=(const TInvoiceOrderLabel &) = delete;

private:
    void labelChanged();

    TdmS &m_dm;
    TInvoiceSide m_side;
    bool m_loading = false;
    QString m_asked; // the invoice and the label last asked about
};
