#pragma once

#include "platform/sys/Registry.h"

// What the new-company wizard needs of the modules above the shell.
struct TFirmaPruvServices
{
    // Writes the defaults of the company record into the open company's ledger data (the ledger fills it).
    static TSlot<void()> SetNovaFirmaDefaults;
};
