#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QString>

class TdmS;

// A stock operation's items loaded into the invoice being edited: one invoice item per operation item
// through the invoice items' own save, tied to it by KlicSklad, and the operation's Faktura names the
// invoice, all in one unit of work with the invoice's save. False when the operation's items cannot be
// read or cannot be stored: then nothing of the operation is in the invoice and the operation is not marked.
bool LoadSklOperToFaktura(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo);

// The pieces of the load, for a new invoice loaded at its save (the invoice header's rules), which stores
// the header, the items and the operation's back-link in one unit of its own.
// Whether the operation has items to load.
bool HasSklOperItems(TdmS &dm, const QString &rada, const QString &cislo);
// Inside the load's unit: one invoice item per operation item through the invoice items' own save.
void AppendSklOperToFakturaP(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo);
// Inside the load's unit: the operation names the invoice (its Faktura).
void MarkSklOperFaktura(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo);

// The rule of the invoices' stock document label (DokladSkladu), bound while the tables are open: an
// existing receipt or issue typed into an open invoice being edited offers to load its items, unless the
// operation belongs to another invoice or was loaded into this one already; the same label typed again is
// not asked about again.
class TInvoiceStockLabel
{
public:
    TInvoiceStockLabel(TdmS &dm, TInvoiceSide side);
    ~TInvoiceStockLabel();
    TInvoiceStockLabel(const TInvoiceStockLabel &) = delete;
    TInvoiceStockLabel &operator=(const TInvoiceStockLabel &) = delete;

private:
    void labelChanged();

    TdmS &m_dm;
    TInvoiceSide m_side;
    bool m_loading = false;
    QString m_asked; // the invoice and the label last asked about
};
