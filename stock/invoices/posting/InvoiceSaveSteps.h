#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QString>

#include <functional>
#include <vector>

class TDataSet;

// One named step of an invoice's save or delete, run inside its unit of work after the invoice's own
// work (the items under the header's key, the journal lines, the receivable or payable). What another
// part of the stock module keeps with an invoice (its reservations, its stock documents) is written
// here: a step that throws undoes the whole save, the header, its items and its journal lines included,
// and the user is told which step failed (Name, a text the user reads).
struct TInvoiceSaveStep
{
    QString Name;
    // The header being saved (in edit or insert) or deleted, and its side; deleting: the invoice goes.
    std::function<void(TInvoiceSide side, TDataSet &header, bool deleting)> Run;
};

// The steps in the order they run; the stock module keeps them while it lives.
using TInvoiceSaveSteps = std::vector<TInvoiceSaveStep>;
