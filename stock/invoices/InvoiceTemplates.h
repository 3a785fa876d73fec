#pragma once

#include "stock/invoices/InvoiceTexts.h"
#include "stock/invoices/InvoiceTotals.h"

#include <QDate>
#include <QString>

#include <optional>

class TdmS;

// The templates of invoices, kept as lines "name=value" separated by CR. A template of an item starts
// with the mark "@#13" directly followed by the lines of the item's fields (one saved as "@" and a CR
// is read too). A template of an invoice starts with
// "Recs=" and its number of items, then the header's lines, on an issued invoice the texts above and
// below its items (a line "meTextNadLines=" or "meTextPodLines=" with the number of lines, then one line
// "meTextNad0=" ... per line), then the lines of each item prefixed with "@" and its number from 1.

// The template of the side's current invoice with its stored items and the given texts (issued), or of
// its current item.
QString BuildInvoiceTemplate(TdmS &dm, TInvoiceSide side, bool itemTemplate, const TInvoiceTexts &texts);

// A new invoice of the series the header table stands in (its designation taken from the series), made
// from an invoice template: dated today, due by the customer's days, with its own keys, its items
// appended through the items' rules; or one item appended to the current invoice from an item template.
// The field reactions stay quiet while the template's values go in; the record rules and checks run.
void ApplyInvoiceTemplate(TdmS &dm, TInvoiceSide side, const QString &text, const QDate &today);
