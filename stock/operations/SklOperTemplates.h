#pragma once

#include <QDate>
#include <QString>

class TdmS;

// The record templates of stock operations, kept as lines "name=value" separated by CR. A template of an
// item starts with "@" and a CR, followed by the lines of the item's fields. A template of an operation
// starts with "Recs=" and its number of items, then the header's lines, then the lines of each item
// prefixed with "@" and its number from 1.

// The template of the current operation with its stored items, or of its current item.
QString BuildSklOperTemplate(TdmS &dm, bool itemTemplate);

// A new operation of the series the header table stands in (its designation taken from the series), made
// from an operation template: dated today, with its own keys, its items appended through the items' rules
// so that their stock moves; or one item appended to the current operation from an item template. What
// belongs to the stored operation alone is not taken: its designation and dates, its invoice and order,
// its cancellation and posting marks, and an item's keys (a transfer's receipt key too) and posting marks.
// The field reactions stay quiet while the values go in; the records are stored through their rules, which
// run no record checks and ask nothing about a posted operation, the template answering for its values. An
// error passes to the caller after the reactions are back.
void ApplySklOperTemplate(TdmS &dm, const QString &text, const QDate &today);
