#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TdmC;

// Whether a receivable or payable is money the firm sends to the partner: a payable that is not a
// credit note, or a credit note of a receivable.
bool IsPlatbaFirmy(const QString &smerPlatby, const QString &typDokladu);

// What a run of CreatePrevPrikZPZ made.
struct TPrevPrikZPZ
{
    QString Doklad;             // the new order's designation
    int Polozky = 0;            // its items
    QStringList NejsouPlatbou;  // designations left out: not money the firm sends
};

// One new payment order in series Rada from the receivables and payables named (DokladS, in this order):
// dated Today, due on the first working day from it, in the company's currency, paid from its main
// account. Each record that is money the firm sends, in the order's currency, with something still to
// pay becomes one item for that amount; the item's share is added to the record. The order, its items
// and the shares are written through the payment orders' rules in one unit of work: a failure leaves
// nothing and throws. Refuses without the right to add payment orders.
TPrevPrikZPZ CreatePrevPrikZPZ(TdmC &dm, const QString &rada, const QStringList &dokladyS, const QDate &today);

// The text that names the records a run left out.
QString NejsouPlatbouText(const QStringList &dokladyS);
