#pragma once

#include "ledger/DocumentRowRules.h"
#include "ledger/DocumentRules.h"
#include "stock/invoices/InvoiceTotals.h"

#include <QString>
#include <QVariant>

#include <optional>

class TdmS;
class TFTable;
class TInvoiceHeaderRules;

// The items of received (SPFP) or issued (SVFP) invoices: a new item's defaults, the guards, the
// completion of its derived amounts before every save, and the header re-totalled from all its stored
// items. Saving or deleting an item is one unit of work with its header: a failure anywhere leaves the
// item, the other items and the header as they were stored.
class TInvoiceItemRules
{
public:
    TInvoiceItemRules(TdmS &dm, TInvoiceSide side, TInvoiceHeaderRules &headerRules);
    ~TInvoiceItemRules();
    TInvoiceItemRules(const TInvoiceItemRules &) = delete;
    TInvoiceItemRules &operator=(const TInvoiceItemRules &) = delete;

    // The agenda's name, the caption of the rules' messages.
    QString Caption() const;

    // The steps bound to the item table's events.
    void BeforeInsert();
    void NewRecord();
    void BeforeEdit();
    void BeforePost();
    void BeforeDelete();

    // A program's store of the item being inserted or edited, through the item's save, without the user's
    // confirmation; with Skip without the item's record checks and the notices about its stock document (a
    // program that answers for the item: an order's or stock document's line, an advance's deduction, a
    // supplier's pack).
    void Store(TRecordChecks checks);

    // The derived fields of the current item (prices in both currencies, VAT, base, flags).
    void Normalize();

    // A field of the item as it was at new record or when its edit began; null without one. The field
    // reactions compare with it, and a reaction that has taken a change over moves it on.
    QVariant OldValue(const char *name) const;
    void SetOldValue(const char *name, const QVariant &value);

    // The base quantity the card could not give when it was typed (the reaction made it 0): the item is not
    // saved until a quantity the card gives is typed. A quantity typed anew is judged anew.
    void RefuseQuantity(double base) { m_refusedQuantity = base; }
    void QuantityTypedAnew() { m_refusedQuantity.reset(); }

private:
    void bind();
    int entity() const;
    void refuseOutsidePeriod(const QString &text);
    void normalizeFields();
    void refuseClosedVatPeriod();
    bool runChecks();
    void beginUnit();
    void saveHeader();
    void afterWrite();
    void restoreAfterFailure();
    bool foreign() const;
    TField *field(const char *name) const;
    TField *headerField(const char *name) const;

    TdmS &m_dm;
    TInvoiceSide m_side;
    TInvoiceHeaderRules &m_headerRules;
    TFTable &m_header;
    TFTable &m_items;
    std::optional<QVariantList> m_old; // the item as it was at new record, edit or delete
    TItemHeaderWrite m_headerWrite;
    bool m_skippingChecks = false; // set while a program's Store that skips the checks writes the item
    std::optional<double> m_refusedQuantity; // see RefuseQuantity
};

// The rules of the side's items while the invoice tables are open; a program that writes items with the
// tables closed is a fault of the program, refused with its text.
TInvoiceItemRules &InvoiceItemRulesOf(TdmS &dm, TInvoiceSide side);
