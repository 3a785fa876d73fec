#pragma once

#include <QString>

// An amount as the texts about receivables and payables show it, to two decimals.
QString AmountText(double amount);
