#pragma once

#include "platform/sys/Registry.h"

#include <QString>
#include <QStringList>

class TfmCPZ;

// What the receivables and payables ask of the invoices, which live in a module above them. The window
// and the records' rules own the commands; the invoices fill these slots when the program registers its
// parts.
struct TInvoiceServices
{
    // Opens the invoices agenda of Agenda ("PF" received, "VF" issued) at the invoice DokladS.
    static TSlot<void(const QString &agenda, const QString &dokladS)> OpenFaktura;
    // Marks in the issued invoices those the designations name.
    static TSlot<void(TfmCPZ &form, const QStringList &doklady)> PrenestOznaceni;
};
