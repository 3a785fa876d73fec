#pragma once

#include "platform/sys/Registry.h"

class TfmSFaktury;

// What the invoice windows ask of the exchange formats, which live in a module above them. The windows
// own the commands; the exchange module fills these slots when the program registers its parts.
struct TInvoiceExchangeServices
{
    // Sends the window's current or marked issued invoices as one XML pack by e-mail.
    static TSlot<void(TfmSFaktury &form)> SendPack;
    // Reads a supplier's XML pack into new received invoices of the window's series.
    static TSlot<void(TfmSFaktury &form)> ImportPack;
};
