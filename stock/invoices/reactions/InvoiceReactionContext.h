#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

class TdmS;
class TField;
class TFTable;
class TInvoiceHeaderRules;
class TInvoiceItemRules;

// What an open invoice window lends the reactions: whether it is open, and the move of the cursor on
// from the edit box of a field after a reaction changed what the user typed. Both stay empty while no
// invoice window is open; the reactions then only change the record. The invoices' rules ask the same
// link whether the window is open (TInvoiceHeaderRules::InWindow).
struct TInvoiceFormLink
{
    bool open = false;
    std::function<void(const QString &field)> focusBack;
    // Shows the other invoices with the header's variable symbol; false when the user chose to correct
    // the symbol (the cursor is then in its box).
    std::function<bool(const QString &list)> keepVarSym;
};

// The record, company and lists one side's reactions read: the header and item tables of received or
// issued invoices with the header's snapshot kept by the header rules.
class TInvoiceReactionContext
{
public:
    TInvoiceReactionContext(TdmS &dm, TInvoiceSide side, TInvoiceHeaderRules &headerRules,
                            TInvoiceItemRules &itemRules);

    TdmS &dm;
    const TInvoiceSide side;
    TFTable &header;
    TFTable &items;
    TInvoiceHeaderRules &headerRules;
    TInvoiceFormLink form;

    TInvoiceItemRules &itemRules() const { return m_itemRules; }

    bool received() const { return side == TInvoiceSide::Received; }
    // "Přijaté faktury" or "Vydané faktury".
    QString Caption() const;
    bool FirmaOpen() const;

    TField *H(const char *name) const;
    TField *I(const char *name) const;
    QString HStr(const char *name) const;
    double HNum(const char *name) const;
    QDate HDate(const char *name) const; // null for an empty date
    // The invoice's currency differs from the company's (an empty currency is the company's).
    bool Foreign() const;
    // The header's VAT-table total: the bases and VAT of both rates and the tax-free part.
    double CelkemTabDPH() const;

    // One column of a ledger or stock list for a code, read past the list's cursor, filter and master
    // link; null when the code is empty or not there.
    QVariant ListValue(const char *table, const char *keyField, const QString &key, const char *field) const;

    // One column of the price-list card of the item in the warehouse; null when there is no card.
    QVariant CardValue(const QString &sklad, const QString &polozka, const char *field) const;

    void FocusBack(const QString &field) const;
    // The header rebuilt from its stored items, without a save.
    void RebuildFromItems() const;

private:
    TInvoiceItemRules &m_itemRules;
};

// The variable symbol of an issued invoice's number: its digits once the leading run of zeros is
// dropped (000123 gives 123, A-0045 gives 0045).
QString InvoiceVarSym(const QString &cislo);
