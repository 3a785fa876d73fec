#pragma once

#include "stock/rules/PriceList.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDatabase;
class TdmS;

// The moving weighted-average stock price recomputed from the movements: each card's movements are
// walked by date, receipts before issues within a day; every movement gets its stock price and the stock
// after it, and the card its average, quantity, last purchase and sale prices, last supplier and the mark
// that its stock went below zero.
//
// The price-list command values a receipt without a price at 0 and every issue at the average; the data
// maintenance values such a receipt at the current average and issues only while the stock is valued.
enum class TPrepocetBeh
{
    Prikaz,
    Udrzba
};

// The run is one unit of work. A card with a movement whose base units per unit are not above zero is
// left as it was and named in Error, the others are done, and the result is false; a failed write leaves
// every card and movement as it was.
bool PrepocetSkladoveCeny(TdmS &dm, const TVyberKaret &karty, TPrepocetBeh beh, QString &error);
// The same for each selection of the list in one unit of work, the settings read once and the price list
// read again once at the end: the year-end rebuilds thousands of cards, each a selection of its own.
bool PrepocetSkladoveCenyKaret(TdmS &dm, const std::vector<TVyberKaret> &vybery, TPrepocetBeh beh, QString &error);

// The same walk on the price list and movement tables named (their SQL names) of a database, with the
// stock's valuation given: what the module's run does once it has read its settings. The items of the
// cards left alone go to Failed.
void PrepocetSkladoveCeny(TDatabase &db, const QString &cenik, const QString &pohyby, const TVyberKaret &karty,
                          TPrepocetBeh beh, bool oceneni, QStringList &failed);
