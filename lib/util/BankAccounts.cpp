#include "lib/util/BankAccounts.h"

#include "lib/util/NumberText.h"
#include "lib/util/StringRoutines.h"

#include <algorithm>
#include <array>

namespace {

constexpr int PrefixLength = 6;
constexpr int NumberLength = 10;
constexpr int Digits16Length = PrefixLength + NumberLength;

// Position k of the standard sixteen digits (from 1) is taken from position InternalPosition[k - 1]
// of the bank-internal order.
constexpr std::array<int, Digits16Length> InternalPosition = {11, 12, 13, 14, 15, 16, 5, 6, 7, 8, 9, 4, 10, 2, 3, 1};

} // namespace

QString NormBaUcet(const QString &account)
{
    // A "-" typed just before the last digits separates nothing; texts shorter than four characters
    // are too short to hold such a slip.
    constexpr int shortestChecked = 4;
    constexpr int tailLength = 3;
    QString text = account;
    if (text.size() >= shortestChecked) {
        QString tail = text.right(tailLength);
        tail.remove(u'-');
        text = text.left(text.size() - tailLength) + tail;
    }
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0) {
        const QString digits = PadLeftZeros(text, Digits16Length);
        return digits.left(PrefixLength) + u'-' + digits.mid(PrefixLength, NumberLength);
    }
    return PadLeftZeros(text.left(dash), PrefixLength) + u'-' + PadLeftZeros(text.mid(dash + 1), NumberLength);
}

QString BaUcetFromDigits16(const QString &digits16)
{
    static const QRegularExpression leadingZeros(QStringLiteral("^0+"));
    const QString prefix = digits16.left(PrefixLength).remove(leadingZeros);
    if (!prefix.isEmpty())
        return prefix + u'-' + digits16.mid(PrefixLength, NumberLength);
    return QString(digits16).remove(leadingZeros);
}

QString ConvertBaUcetAboOrder(const QString &account, bool fromInternal)
{
    if (fromInternal) {
        if (account.size() != Digits16Length)
            return QString();
        QString standard(Digits16Length, u'0');
        for (int k = 0; k < Digits16Length; ++k)
            standard[k] = account.at(InternalPosition[k] - 1);
        return standard;
    }
    if (account.isEmpty())
        return QString();
    const QString normal = NormBaUcet(account);
    if (normal.size() != PrefixLength + 1 + NumberLength)
        return QString();
    const QString standard = normal.left(PrefixLength) + normal.mid(PrefixLength + 1);
    QString internal(Digits16Length, u'0');
    for (int k = 0; k < Digits16Length; ++k)
        internal[InternalPosition[k] - 1] = standard.at(k);
    return internal.left(PrefixLength) + u'-' + internal.mid(PrefixLength);
}

bool IsValidBankAccount(const QString &account)
{
    const qsizetype dash = account.indexOf(u'-');
    QString prefix;
    QString number;
    if (dash >= 0) {
        prefix = account.left(dash);
        number = account.mid(dash + 1);
    } else if (account.size() <= Digits16Length) {
        // Without "-" as the bank files write it: the last ten digits are the number, the rest the prefix.
        number = account.right(NumberLength);
        prefix = account.left(std::max<qsizetype>(0, account.size() - NumberLength));
    } else {
        return false;
    }
    return prefix.size() <= PrefixLength && number.size() <= NumberLength && IsValidBankAccountNo(prefix) &&
           IsValidBankAccountNo(number);
}
