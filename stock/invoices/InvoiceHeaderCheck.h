#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include "data/CheckLists.h"

#include <QString>
#include <QVariantList>

class TdmS;
class TField;
class TFTable;

// One pass of the record checks over the current received or issued invoice header: which checks run
// for the field asked about (none: the whole record), the list they append to, and the look-ups they
// need.
class TInvoiceHeaderCheck
{
public:
    TInvoiceHeaderCheck(TdmS &dm, TInvoiceSide side, TCheckList &list, TField *field);

    // (name or all): the whole record, or the named field.
    bool on(const char *name) const { return !m_field || m_field == f(name); }
    bool all() const { return !m_field; }
    TInvoiceSide side() const { return received ? TInvoiceSide::Received : TInvoiceSide::Issued; }

    TField *f(const char *name) const;
    QString s(const char *name) const;
    double n(const char *name) const;
    bool hasVatDate() const;

    void add(const QString &text, const char *name);

    // A code in one of the company's code lists, searched by its key.
    bool inList(const char *table, const char *key, const QString &value) const;
    bool vatTypeEU(const QString &typ) const;

    TdmS &dm;
    const bool received;
    TFTable &header;
    TCheckList &list;
    int count = 0;

private:
    TField *m_field;
};
