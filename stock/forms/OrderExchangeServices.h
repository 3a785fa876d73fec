#pragma once

#include "platform/sys/Registry.h"

#include <QStringList>

class TfmSObjednavky;

// What the orders window asks of the exchange formats, which live in a module above it. The window owns
// the commands; the exchange module fills the slots when the program registers its parts.
struct TOrderExchangeServices
{
    // Sends the orders of the designations as XML packs by e-mail, one pack and one mail per partner.
    static TSlot<void(TfmSObjednavky &form, const QStringList &doklady)> SendPacks;
    // Reads a customer's XML pack into new orders of the window's series.
    static TSlot<void(TfmSObjednavky &form)> ImportPack;
};
