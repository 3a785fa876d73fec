#pragma once

#include "platform/sys/Registry.h"

class TfmCBanka;
class TfmCPrevPrik;

// What the bank statements and payment orders windows ask of the exchange formats, which live in a
// module above the forms. The windows own the commands; the module fills these slots when the program
// registers its parts. Until it exists the program fills them with a notice that the function is not
// available yet, so a command never quietly does nothing.
struct TExchangeServices
{
    // Imports a statement file received through homebanking into the window's selected series.
    static TSlot<void(TfmCBanka &form)> ImportHB;
    // Imports a file of realised postal orders into the window's current statement.
    static TSlot<void(TfmCBanka &form)> ImportAV;
    // Writes the window's current payment order into a file in its own account's homebanking format.
    static TSlot<void(TfmCPrevPrik &form)> ExportHB;
};
