#pragma once

#include <QString>

class TDataSet;

// The display format of an amount field: two decimals, with the thousands separator when asked.
const char *AmountDisplayFormat(bool sepThousand);

// The display format of a price: two decimals at least, up to six where the price has them.
const char *PriceDisplayFormat(bool sepThousand);

// Whether a field of the program's tables holds a price of an item, a card or the stock.
bool IsPriceFieldName(const QString &name);

// Whether a field of the program's tables holds an amount of money (a total, a base, a tax, a payment,
// a balance or a turnover), which grids and edits show with two decimals.
bool IsAmountFieldName(const QString &name);

// Gives every amount field of the data set without a display format of its own the amount format, and
// every price field the price format.
void ApplyAmountFormats(TDataSet &dataSet, bool sepThousand);
