#pragma once

#include <QString>
#include <QStringList>

// What the receivables and payables window does with the invoices behind its records.

// Opens the window of received ("PF") or issued ("VF") invoices over all their series and stands on the
// invoice of the designation; false for another agenda, or when the invoice is not found (the window
// then stays where it was).
bool OpenFakturaByDoklad(const QString &agenda, const QString &dokladS);

// Marks in the issued invoices, unfiltered, those the designations name, each mark toggled; the marks
// made before are cleared first. A designation not found stops the walk with a warning under Caption;
// false then.
bool PrenestOznaceniDoFakturace(const QString &caption, const QStringList &doklady);

// Fills the receivables window's slots for the invoices.
void RegisterReceivableInvoiceCommands();
