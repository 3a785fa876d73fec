#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class TdmS;

// The price of a card from a base price and a margin in per cent, plus an amount added after the margin,
// rounded to a multiple of 10^Order: away from zero when Nahoru, else half away from zero.
double CenaZMarze(double zaklad, double marze, double prirazka, int order, bool nahoru);

// The till price of a card: its selling price, with its VAT at the sale rate added when the price list is
// kept without VAT (the company's VAT rounding, statutory), rounded to a multiple of 10^Order, away from
// zero when Nahoru, else half away from zero.
double CenaPokladna(const TdmS &dm, double prodejniCena, double sazbaDph, int order, bool nahoru, bool cenyBezDPH);

// The bulk operations of the price list. Each runs as one unit of work: it changes every card it names or,
// on a failure, none, and answers false with the reason in Error.

// Runs Body as one unit of work on the stock database and refreshes the price list after it: true when it
// was committed, else false with the reason in Error and nothing changed.
bool InPriceListUnit(TdmS &dm, QString &error, const std::function<void()> &body);

// Which cards: every card, the cards of a warehouse, or one card.
struct TVyberKaret
{
    QString Sklad;         // empty: every warehouse
    QString PolozkaSkladu; // with Sklad: that card only
};

// The selling and dealer prices from the margins. A margin value of 0 leaves that margin and its price
// alone; Pricist adds the values to the margins instead of replacing them. The card's own rounding order
// and round-up setting apply, as for a card's default price.
struct TZmenaMarzi
{
    bool Pricist = false;
    double Marze = 0;
    double MarzeD[4] = {0, 0, 0, 0};
};
bool PrepocetProdejnichCen(TdmS &dm, const TVyberKaret &karty, const TZmenaMarzi &zmena, QString &error);
// The stock price of the cards set to their purchase price.
bool NaplnSkladovouCenu(TdmS &dm, const TVyberKaret &karty, QString &error);
// The quantity of the cards recounted from their movements; a card without movements holds 0.
bool PrepocetStavuSkladu(TdmS &dm, const TVyberKaret &karty, QString &error);
