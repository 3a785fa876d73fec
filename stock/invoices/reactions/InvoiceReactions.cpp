#include "stock/invoices/reactions/InvoiceReactions.h"

#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/reactions/InvoiceAmountReactions.h"
#include "stock/invoices/reactions/InvoiceHeaderReactions.h"
#include "stock/invoices/reactions/InvoiceItemReactions.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"

#include "lib/datasets/FDBTable.h"

TInvoiceReactions::TInvoiceReactions(TdmS &dm, TInvoiceSide side, TInvoiceHeaderRules &headerRules,
                                     TInvoiceItemRules &itemRules)
    : m_context(std::make_unique<TInvoiceReactionContext>(dm, side, headerRules, itemRules))
    , m_header(std::make_unique<TInvoiceHeaderReactions>(*m_context))
    , m_amounts(std::make_unique<TInvoiceAmountReactions>(*m_context))
    , m_items(std::make_unique<TInvoiceItemReactions>(*m_context))
{
    TInvoiceReactionContext &c = *m_context;
    headerRules.InUnit = [&c] { WriteRepricedItems(c); };
    // written with the header's save, or dropped with its edit
    headerRules.Saved = [&c] { c.repricePending = false; };
    c.header.AfterCancel = [&c](TDataSet &) { c.repricePending = false; };
}

TInvoiceReactions::~TInvoiceReactions()
{
    m_context->headerRules.InUnit = nullptr;
    m_context->headerRules.Saved = nullptr;
    m_context->header.AfterCancel = nullptr;
}

TInvoiceFormLink &TInvoiceReactions::Form() const
{
    return m_context->form;
}
