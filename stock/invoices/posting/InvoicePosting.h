#pragma once

#include "stock/SklParPickers.h"
#include "stock/invoices/posting/InvoiceJournalLines.h"

class TDataSet;
class TdmS;
class TPostingEngine;

// What a save does with the invoice's journal lines, decided before the header is written (its posted
// state, Uctovano, is written with it).
enum class TInvoicePostingPlan
{
    Keep,   // nothing: not posted here, not double-entry books, or the user kept lines changed by hand
    Post,   // the invoice's lines are written again
    Unpost, // the posting method left automatic in this edit: the lines go
};

// The decision of a save. oldMethod: the posting method as stored before this edit (empty for a new
// invoice); askHandEdited: asks whether lines changed by hand in the journal are to be replaced (or
// removed), false when the save may not ask (an item's save writes the header). Writes Uctovano.
TInvoicePostingPlan PlanInvoicePosting(TdmS &dm, TInvoiceSide side, TDataSet &header, const QString &oldMethod,
                                       bool askHandEdited);

// What the posting of an invoice reads from the company and the stock parameters, the same for every
// invoice of a side: a run over many invoices reads it once and hands it to each save.
struct TInvoicePostingParams
{
    bool Slovak = false;
    QString DruhZaokr, TextZaokr, UcetZaokr; // see TInvoicePostingInput
    TPoTypech ItemTexts;                     // the posting text of each item type
};
TInvoicePostingParams InvoicePostingParamsOf(TdmS &dm, TInvoiceSide side);

// The posting input of the header being saved, read from its record and the side's parameters.
TInvoicePostingInput InvoicePostingInputOf(TdmS &dm, TInvoiceSide side, const TDataSet &header,
                                           const TInvoicePostingParams &params);
// The stored items of the invoice (series and number) summed by their posting keys: items with a base,
// and advances only with a VAT rate.
std::vector<TInvoiceItemGroup> InvoiceItemGroups(TdmS &dm, TInvoiceSide side, const QString &rada,
                                                 const QString &cislo);

// Carries out the plan inside the caller's unit of work: removes the lines of the stored key (oldKey;
// the current one for a new invoice) and of the current key, then writes the invoice's lines. A refused
// or failed call throws EPostingFailed, so the caller's unit (header, items, receivable) is undone.
// Params: the side's parameters read by the caller's run; read here when null.
void RunInvoicePosting(TdmS &dm, TInvoiceSide side, TDataSet &header, TInvoicePostingPlan plan,
                       const TPostingKey &oldKey, const TInvoicePostingParams *params);
// The lines of a deleted invoice, inside the delete's unit of work; throws as above.
void RemoveInvoicePosting(TdmS &dm, const TPostingKey &key);
