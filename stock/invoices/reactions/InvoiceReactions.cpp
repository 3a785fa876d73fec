/*
 * Builds the header, amount and item reactions of one invoice side on one shared context, whose
 * window link Form hands out for the caller to fill.
 */
#include "stock/invoices/reactions/InvoiceReactions.h"

#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/reactions/InvoiceAmountReactions.h"
#include "stock/invoices/reactions/InvoiceHeaderReactions.h"
#include "stock/invoices/reactions/InvoiceItemReactions.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"

#include "lib/datasets/FDBTable.h"

// The context is declared before the reactions, so it exists when they are built on it and is
// destroyed after them.
TInvoiceReactions::TInvoiceReactions(TdmS &dm, TInvoiceSide side, TInvoiceHeaderRules &headerRules,
                                     TInvoiceItemRules &itemRules)
    : m_context(std::make_unique<TInvoiceReactionContext>(dm, side, headerRules, itemRules))
    , m_header(std::make_unique<TInvoiceHeaderReactions>(*m_context))
    , m_amounts(std::make_unique<TInvoiceAmountReactions>(*m_context))
    , m_items(std::make_unique<TInvoiceItemReactions>(*m_context))
{
}

TInvoiceReactions::~TInvoiceReactions() = default;

TInvoiceFormLink &TInvoiceReactions::Form() const
{
    return m_context->form;
}
