#pragma once

#include <QString>
#include <QVariantMap>

// The records that pay a receivable or payable, named by its series and number: bank statement lines,
// cash vouchers and their items, internal documents and their items, and the journal lines marked as a
// payment. These are the records whose amounts make up its paid amount. Each row gives the date of the
// payment, its amount, the paying document's designation and the line's key (0 for a whole document),
// by date.
struct TPZPaymentsQuery
{
    QString Sql;
    QVariantMap Params;
};
TPZPaymentsQuery PZPaymentsQuery(const QString &rada, const QString &cislo);
