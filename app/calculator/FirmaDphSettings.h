#pragma once

#include "data/FirmaDph.h"

#include <QString>

#include <functional>
#include <optional>

// The ledger module fills the reader of the open company's VAT rounding when the program registers it;
// until then the calculator offers no VAT rows.
using TFirmaDphReader = std::function<TFirmaDph()>;

void SetFirmaDphReader(TFirmaDphReader reader);
bool HasFirmaDphReader();
// The open company's settings; throws EUnfilledSlot naming the slot when no module filled it.
TFirmaDph ReadFirmaDph();
// The name the missing slot is reported by.
QString FirmaDphReaderName();
