/*
 * Formats amounts with two decimals through the shared display formatter.
 */
#include "ledger/AmountText.h"

#include "lib/util/EditValueText.h"

QString AmountText(double amount)
{
    return FormatDisplayFloat(QStringLiteral("0.00"), amount);
}
