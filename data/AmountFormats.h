#pragma once

#include <QString>

class TDataSet;

// The display format of an amount field: two decimals, with the thousands separator when asked.
const char *AmountDisplayFormat(bool sepThousand);

// Whether a field of the program's tables holds an amount of money (a total, a base, a tax, a payment,
// a balance or a turnover), which grids and edits show with two decimals.
bool IsAmountFieldName(const QString &name);

// Gives every amount field of the data set without a display format of its own the amount format.
void ApplyAmountFormats(TDataSet &dataSet, bool sepThousand);
