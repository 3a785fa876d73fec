#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QVariantList>

#include <optional>

class TdmS;

// Once an invoice has its stock document or is closed, a change of its items no longer reaches the stock:
// the information boxes that tell the user so when an item is saved or deleted. Neither stops the change;
// a program's store of its own items shows neither (TInvoiceItemRules::Store).

// Old: the item as it was when its edit began; the current item is the one being saved.
void NotifyStockOfItemSave(TdmS &dm, TInvoiceSide side, const std::optional<QVariantList> &old);
void NotifyStockOfItemDelete(TdmS &dm, TInvoiceSide side);
