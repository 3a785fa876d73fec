#pragma once

#include "data/CheckLists.h"

#include <QString>
#include <QVariant>

class TdmS;
class TField;

// The rules of a price-list card, whoever edits it: the defaults of a new card, the checks before it is
// saved, the next item number of its warehouse after, the guard against deleting a card with movements or
// reservations, and the defaults the price-list window offers for single fields.

// The name of an item type; any other letter, also none, is undetermined.
QString NazevTypuPolozky(const QString &typPolozky);
// The errors of the current card; with a field only that field's. True when a line was added.
bool CheckCenikErrors(TdmS &dm, TCheckList &errors, const TField *field);
// The warnings of the current card: VAT rates of purchase and sale that are not valid today (0 always is).
bool CheckCenikWarnings(TdmS &dm, TCheckList &warnings, const TField *field);
// The value offered as the default of a field of the current card.
QVariant GetCenikDefaultValue(TdmS &dm, const TField &field);

// Binds the rules to the module's price list.
void HookPriceListCards(TdmS &dm);
