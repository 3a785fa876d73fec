#pragma once

#include "stock/invoices/InvoiceTexts.h"

#include <QDate>
#include <QString>

class TdmS;

// The templates of orders, kept as lines "name=value" separated by CR. A template of an item starts with
// the mark "@#13" directly followed by the lines of the item's fields (one saved as "@" and a CR is read
// too). A template of an order starts with "Recs=" and its number of items, then the header's lines, the
// texts above and below its items (a line "meTextNadLines=" or "meTextPodLines=" with the number of lines,
// then one line "meTextNad0=" ... per line), then the lines of each item prefixed with "@" and its number
// from 1.

// The template of the current order with its stored items and the given texts, or of its current item.
QString BuildOrderTemplate(TdmS &dm, bool itemTemplate, const TInvoiceTexts &texts);

// A new order of the series the header table stands in (its designation taken from the series), made from
// an order template: dated today, with its own keys and texts, not fulfilled, its items appended through
// the items' rules without their checks; or one item appended to the current order from an item template.
// What belongs to the stored order alone is not taken: its designation, dates, state, cancellation, text
// keys, origin and its links to invoices, stock documents and the e-shop; an item starts not delivered.
// The field reactions stay quiet while the template's values go in. An error passes to the caller after
// the reactions and checks are back.
void ApplyOrderTemplate(TdmS &dm, const QString &text, const QDate &today);
