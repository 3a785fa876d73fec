#pragma once

#include "exchange/xml/PackSender.h"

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

// The window's send command: the pack of the invoices with the pack's schema, zipped in the run's work
// folder, handed to the user's mail program addressed to the partner of the first invoice.
void SendInvoicePack(TdmS &dm, const QStringList &doklady, const QString &caption);
