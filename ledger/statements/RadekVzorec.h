#pragma once

#include <QString>

#include <functional>

// How a row formula of the older program's syntax (a signed sum of accounts or rows, with ranges, one
// level of parentheses, side letters M, D, P and the positive-part marker X) is to be translated.
struct TRadekVzorecRules
{
    bool BalanceSheet = false; // an account of type "R" becomes its asset or liability balance
    bool AssetRow = false;
    bool Negate = false;                              // the correction column of a balance-sheet row
    int LastAssetRow = -1;                            // rows up to it are read as their gross and correction columns
    std::function<bool(const QString &ucet)> IsTypeR; // of the chart of accounts; absent: none is
};

// The formula in the statement language; false with the reason in ErrorText (NewFormula then holds
// what was translated before it).
bool CheckRadekVzorec(const QString &oldFormula, QString &newFormula, QString &errorText,
                      const TRadekVzorecRules &rules);
