#pragma once

class TdmS;

// The stock operations window's command "Aktualizace pohybů podle faktur": the invoice windows are closed,
// every receipt and issue made from an invoice takes its items again from it, with a progress window that
// can stop the run; the problems are listed, then the user is told to run the data maintenance.
void AktualizujPohybyDleFaktur(TdmS &dm);

// Binds the command to the window's slot.
void RegisterSklOperInvoiceUpdate();
void UnregisterSklOperInvoiceUpdate();
