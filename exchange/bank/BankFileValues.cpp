#include "exchange/bank/BankFileValues.h"

#include "exchange/bank/FixedFields.h"
#include "lib/util/BankAccounts.h"
#include "lib/util/Rounding.h"
#include "platform/sys/Cp1250Codec.h"

#include <QByteArray>

QString Hellers(double amount)
{
    return QString::number(qint64(RoundEx(0, static_cast<long double>(amount) * 100)));
}

QString NormalAccount(const QString &account, const QString &label)
{
    const QString normal = NormBaUcet(account);
    // The normal form pads, and cuts a number of more than sixteen digits written without "-"; such an
    // account is refused too. A "-" among the last three characters is no separator (NormBaUcet).
    QString digits = account;
    if (digits.size() >= 4)
        digits = digits.left(digits.size() - 3) + digits.right(3).remove(QLatin1Char('-'));
    const bool cut = !digits.contains(QLatin1Char('-')) && digits.size() > 16;
    if (normal.size() != 17 || cut)
        throw EBankFileField(QStringLiteral("%1 „%2“ je delší, než dovoluje formát banky (předčíslí nejvýše 6 "
                                            "a číslo nejvýše 10 číslic)")
                                 .arg(label, account));
    return normal;
}

QString Account16(const QString &account, const QString &label)
{
    return NormalAccount(account, label).remove(QLatin1Char('-'));
}

TSplitAccount SplitAccount(const QString &account)
{
    const qsizetype dash = account.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {QString(), account};
    return {account.left(dash), account.mid(dash + 1)};
}

QString CleanMessage(const QString &text)
{
    QString result = OneLine(text);
    result.remove(QLatin1Char('|'));
    result.remove(QLatin1Char('#'));
    result.remove(QLatin1Char('~'));
    return result;
}

QString WithoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

QByteArray BankFileBytes(const QStringList &records)
{
    QString text;
    for (const QString &record : records)
        text += record + QStringLiteral("\r\n");
    return ToCp1250(text);
}

void RethrowForItem(int itemNumber)
{
    try {
        throw;
    } catch (const EBankFileField &e) {
        throw EBankFileField(QStringLiteral("položka %1: %2").arg(itemNumber).arg(e.Message()));
    }
}
