#pragma once

#include <QStringList>

class TdmS;
struct TCenikStav;

// The stock figures of a card as the pairs of the figures list: what can be issued first, then the
// stock, blocked, minimum, reserved and ordered quantities.
QStringList StavSkladuPairs(const TCenikStav &stav);
// Shows the figures of the card of the warehouse and item; a missing card shows nothing.
void ShowStavSkladu(TdmS &dm, const QString &sklad, const QString &polozkaSkladu);
