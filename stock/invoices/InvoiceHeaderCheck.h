#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include "ledger/RowCheck.h"

#include <QString>

class TdmS;

// The record check over the current received or issued invoice header, with the look-ups its checks need.
class TInvoiceHeaderCheck : public TRowCheck
{
public:
    TInvoiceHeaderCheck(TdmS &dm, TInvoiceSide side, TCheckList &list, TField *field);

    TInvoiceSide side() const { return received ? TInvoiceSide::Received : TInvoiceSide::Issued; }
    bool hasVatDate() const;

    // A code in one of the company's code lists, searched by its key.
    bool inList(const char *table, const char *key, const QString &value) const;
    bool vatTypeEU(const QString &typ) const;

    TdmS &dm;
    const bool received;
};
