/*
 * Nets opening balances and turnovers into one signed balance. Type "R" with debit 100 + 0 against
 * credit 300 + 50 becomes "P" with 250.
 */
#include "ledger/yearend/AccountBalance.h"

TZustatekUctu GetZustatekUctuRozvrhu(const QString &typUctu, double psMD, double psD, double obratMD, double obratD)
{
    const bool debitSide = psMD + obratMD >= psD + obratD;
    TZustatekUctu result;
    result.Typ = typUctu;
    if (typUctu == u"R")
        result.Typ = debitSide ? QStringLiteral("A") : QStringLiteral("P");
    const double sign = (result.Typ == u"P" || result.Typ == u"V") ? -1 : 1;
    result.Zustatek = sign * (psMD - psD) + sign * (obratMD - obratD);
    return result;
}
