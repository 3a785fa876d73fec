#pragma once

#include "platform/sys/Registry.h"

#include <QString>

class TdmC;

// What the journal window asks of the exchange formats, which live in a module above the forms.
struct TDenikServices
{
    // Writes the journal, the chart of accounts and the opening balances of the company for the DATEV
    // program into the folder; throws with the reason when it cannot.
    static TSlot<void(TdmC &dm, const QString &folder)> ExportDatev;
};
