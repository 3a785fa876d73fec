#pragma once

#include <QString>
#include <QStringList>

class QByteArray;

// Values as the banks' payment-order files write them.

// The amount in whole hellers (amount × 100, rounded), without separators.
QString Hellers(double amount);

// The account in normal form: six digits of prefix, "-", ten digits of number. An account whose prefix
// or number is longer throws EBankFileField naming Label.
QString NormalAccount(const QString &account, const QString &label);
// The normal form without its "-".
QString Account16(const QString &account, const QString &label);

// The account as typed, split at its first "-"; without "-" all of it is the number.
struct TSplitAccount
{
    QString Prefix;
    QString Number;
};
TSplitAccount SplitAccount(const QString &account);

// The text without the characters "|", "#" and "~", which some banks' programs read as separators, on one
// line.
QString CleanMessage(const QString &text);

// The text without its leading zeros.
QString WithoutLeadingZeros(const QString &digits);

// The records joined, each ended by CR LF, in code page 1250.
QByteArray BankFileBytes(const QStringList &records);

// An item's field errors name the item (first item 1).
[[noreturn]] void RethrowForItem(int itemNumber);
