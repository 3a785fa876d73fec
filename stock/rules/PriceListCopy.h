#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TdmS;

// The price list's commands that change many cards at once, each in one unit of work: every card it
// names changes, or on a failure none, and the answer is false with the reason in Error.

// Copies into warehouse Cil every card of warehouse Zdroj whose item the target lacks: the card's data
// with the target warehouse, no stock, stock price, blocked, reserved and ordered quantity, no last
// purchase or sale. Cards the target has already stay as they are. Copied: how many cards were added.
bool KopieCeniku(TdmS &dm, const QString &zdroj, const QString &cil, int &copied, QString &error);

// Sets both VAT rates of the cards given by warehouse and item code.
bool ZmenaSazbyDPH(TdmS &dm, const QList<QPair<QString, QString>> &karty, double sazba, QString &error);

// Whether cards may carry the account: it is in the chart of accounts and has no analytical accounts.
bool UcetKartyLzeUctovat(TdmS &dm, const QString &ucet);
// Sets the account of the cards given by warehouse and item code; an empty account empties it.
bool NaplneniUctu(TdmS &dm, const QList<QPair<QString, QString>> &karty, const QString &ucet, QString &error);
