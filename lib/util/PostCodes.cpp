/*
 * Proposes a state and the start of an e-mail address from the first character of a postcode.
 */
#include "lib/util/PostCodes.h"

namespace {

bool StartsWithDigit(const QString &psc)
{
    // The test for empty comes first because at(0) needs a character; only the plain digits 0 to 9
    // count.
    return !psc.isEmpty() && psc.at(0) >= u'0' && psc.at(0) <= u'9';
}

} // namespace

QString StatOfPsc(const QString &psc)
{
    if (!StartsWithDigit(psc))
        return {};
    const QChar first = psc.at(0);
    return first == u'0' || first == u'8' || first == u'9' ? QStringLiteral("SK") : QStringLiteral("ČR");
}

QString EmailOfPsc(const QString &psc)
{
    if (!StartsWithDigit(psc))
        return QStringLiteral("@");
    return psc.at(0) == u'9' ? QStringLiteral("@.sk") : QStringLiteral("@.cz");
}
