#pragma once

#include "exchange/bank/PaymentOrderData.h"

#include <QByteArray>
#include <QString>

// The payment-order files of the banks' homebanking programs: code page 1250, every record ended by
// CR LF. A writer throws EBankFileField (a value that does not fit its field) or another Exception.
QByteArray WriteAboFile(const THBOrder &order, const THBAskNumber &ask);
QByteArray WriteMbestFile(const THBOrder &order, const THBAskNumber &ask);
QByteArray WriteGeminiFile(const THBOrder &order);
QByteArray WriteMccFile(const THBOrder &order, const THBAskNumber &ask);
QByteArray WriteCitibankFile(const THBOrder &order);

// The file of the account's homebanking format (FormatHB): true with the content, or false with the
// message for the user in Error. An unknown format gives false with both texts empty.
bool BuildHBFile(const QString &formatHB, const THBOrder &order, const THBAskNumber &ask, QString &error,
                 QByteArray &file);

// The save dialog's offer for a format: the filter and the extension of its files (empty for an unknown
// format).
struct THBFileKind
{
    QString Filter;
    QString Extension;
};
THBFileKind HBFileKind(const QString &formatHB);
