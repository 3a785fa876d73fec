#pragma once

#include <QStringList>

#include <functional>

class TdmS;

// "Aktualizace skladových operací podle faktur": every receipt and issue made from an invoice (its Faktura)
// takes its items again from that invoice's stock lines, as closing the invoice would write them now, and
// its stock follows: an item kept (the invoice line still names it by KlicSklad) has its movement
// rewritten and keeps its posting marks, an item gone has its movement removed from its card, a new line
// becomes a new item. The header's total, item count and posting mark follow its items.
//
// Each operation is one unit of work: a failure leaves it, its movements and its cards as they were and
// is named in Messages ("<doklad>: <reason>"), and the others go on. An operation whose invoice is not
// found keeps its items and is named in Messages. Progress hears the position and the total before each
// operation and at the end; it answers false to stop (the operations done stay done).
using TRegenerationProgress = std::function<bool(int position, int total)>;

// The number of operations written anew. Refused by an error naming the tables, nothing done, while a
// stock operation, the price list or an invoice holds a record being edited.
int AktualizujSklOperDleFaktur(TdmS &dm, QStringList &messages, const TRegenerationProgress &progress);
