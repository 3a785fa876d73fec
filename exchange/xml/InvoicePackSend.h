#pragma once

#include "exchange/xml/PackSender.h"

#include <QList>
#include <QString>
#include <QStringList>

class TdmS;

// What an issued invoice's pack says of its sender: the open company and its register entry, the user,
// the program, the banks' names and the memo texts.
TPackSender OpenCompanyPackSender(TdmS &dm);

// Writes the issued invoices of the designations, in their order, as the documents of one pack into
// FileName; the numbers of the invoices written. Throws when an invoice is missing or the file cannot be
// written; the file is then left as it was.
QStringList WriteInvoicePack(TdmS &dm, const QStringList &doklady, const TPackSender &sender,
                             const QString &fileName);

// The invoices of the designations grouped by their partner (its code, or its name and number when it
// has no code), in the order the partners first appear; each group keeps the invoices' order.
struct TPartnerInvoices
{
    QString Key, Firma;
    QStringList Doklady;
};
QList<TPartnerInvoices> InvoicesByPartner(TdmS &dm, const QStringList &doklady);

// The window's send command: for each partner the pack of its invoices with the pack's schema, zipped in
// a folder of its own under the run's work folder and handed to the user's mail program addressed to the
// partner. Packs that could not be written, zipped or handed over are reported, the others still go.
void SendInvoicePack(TdmS &dm, const QStringList &doklady, const QString &caption);
