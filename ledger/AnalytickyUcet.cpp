/*
 * Tells analytic accounts from synthetic ones: "311001" is analytic, "311" is not.
 */
#include "ledger/AnalytickyUcet.h"

bool IsAnalytickyUcet(const QString &ucet)
{
    return !ucet.mid(3).trimmed().isEmpty();
}
