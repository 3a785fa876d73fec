#include "lib/util/CompanyId.h"

#include "lib/util/StringRoutines.h"

bool IsValidICO(const QString &ico)
{
    constexpr int length = 8;
    // The address book keeps ten characters: digits after the eighth make it no valid number.
    if (ico.size() > length)
        return false;
    const QString text = PadLeftZeros(ico, length);
    int sum = 0;
    for (int i = 0; i < length; ++i) {
        const QChar ch = text.at(i);
        if (ch < u'0' || ch > u'9')
            return false;
        if (i < length - 1)
            sum += (ch.unicode() - u'0') * (length - i);
    }
    const int checkDigit = (11 - sum % 11) % 10;
    return text.at(length - 1).unicode() - u'0' == checkDigit;
}
