#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <memory>

class TdmS;
class TInvoiceHeaderRules;
class TInvoiceItemRules;
class TInvoiceReactionContext;
class TInvoiceHeaderReactions;
class TInvoiceAmountReactions;
class TInvoiceItemReactions;
struct TInvoiceFormLink;

// The field reactions of one side's invoices (header and items), bound while the tables are open,
// whatever window is open.
class TInvoiceReactions
{
public:
    TInvoiceReactions(TdmS &dm, TInvoiceSide side, TInvoiceHeaderRules &headerRules, TInvoiceItemRules &itemRules);
    ~TInvoiceReactions();
    TInvoiceReactions(const TInvoiceReactions &) = delete;
    TInvoiceReactions &operator=(const TInvoiceReactions &) = delete;

    TInvoiceHeaderReactions &Header() const { return *m_header; }
    TInvoiceAmountReactions &Amounts() const { return *m_amounts; }
    TInvoiceItemReactions &Items() const { return *m_items; }
    // What the open invoice window lends the reactions.
    TInvoiceFormLink &Form() const;
    // The record, company and lists the reactions read; the default values read them too.
    const TInvoiceReactionContext &Context() const { return *m_context; }

private:
    std::unique_ptr<TInvoiceReactionContext> m_context;
    std::unique_ptr<TInvoiceHeaderReactions> m_header;
    std::unique_ptr<TInvoiceAmountReactions> m_amounts;
    std::unique_ptr<TInvoiceItemReactions> m_items;
};
