#pragma once

#include <QString>

#include <functional>
#include <optional>

// The open company's VAT rounding as its ledger settings keep it. The ledger module fills the reader
// when the program registers it; until then the calculator offers no VAT rows.
struct TFirmaDph
{
    int DPHZaokMist = 0;       // rounding code, 0 the statutory rounding
    bool ZaokDPHNahoru = true; // VAT rounded upwards
    bool DPHSlovensko = false; // the Slovak VAT rule
};

using TFirmaDphReader = std::function<TFirmaDph()>;

void SetFirmaDphReader(TFirmaDphReader reader);
bool HasFirmaDphReader();
// The open company's settings; throws EUnfilledSlot naming the slot when no module filled it.
TFirmaDph ReadFirmaDph();
// The name the missing slot is reported by.
QString FirmaDphReaderName();
