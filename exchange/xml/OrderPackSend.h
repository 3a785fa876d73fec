#pragma once

#include "exchange/xml/PackSender.h"

#include <QList>
#include <QString>
#include <QStringList>

class TdmS;

// One partner's share of the orders sent: its pack zipped with the pack's schema, the address of its
// mail and the mail's text.
struct TOrderPack
{
    QString Partner; // the partner's code, else its name
    QString Address; // the partner's e-mail address; empty when the address book has none
    QStringList Numbers;
    QString Archive;
    QString Body() const;
};

// What an order's pack says of its sender: the open company as for invoices, with its main bank account
// and the supplier's codes of the stock items.
TPackSender OrderPackSender(TdmS &dm);

// Writes the orders of the designations as packs, one per partner in the order the partners first come,
// each order a document of its partner's pack in the order given: "Objednavka.xml" and "Objednavka.zip"
// with the schema, in a folder of its own under Folder for each partner. Throws when an order is missing
// or a file cannot be written.
QList<TOrderPack> WriteOrderPacks(TdmS &dm, const QStringList &doklady, const TPackSender &sender,
                                  const QString &folder);

// The window's send command: the packs in the run's work folder, each handed to the user's mail program
// addressed to its partner. Every failure is shown, naming the partner it stopped.
void SendOrderPacks(TdmS &dm, const QStringList &doklady, const QString &caption);
