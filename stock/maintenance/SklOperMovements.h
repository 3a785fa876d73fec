#pragma once

#include <QStringList>

class TdmS;

// The movements of every moving stock-operation item written anew by a few set statements, field for
// field as the item's own save writes them (GenerateSklPrevod): a plain item one movement, a transfer
// item its issue and its receipt into the target warehouse, a counted inventory item its difference.
// The stock-operation movements are emptied first; the cards are left to the recounts that follow.
//
// Runs inside the caller's unit of work. An item whose card (or a transfer's target card) is missing is
// named in Errors and gets no movement. An item that cannot get one (no base units in its unit, no
// movement type in the stock parameters) raises an error naming it before anything is written.
void RegenerateSklOperPohyby(TdmS &dm, QStringList &errors);
