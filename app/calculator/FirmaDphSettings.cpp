#include "app/calculator/FirmaDphSettings.h"

#include "platform/sys/Registry.h"

namespace {

TSlot<TFirmaDph()> firmaDphReader("FirmaDphReader");

} // namespace

void SetFirmaDphReader(TFirmaDphReader reader)
{
    firmaDphReader = std::move(reader);
}

bool HasFirmaDphReader()
{
    return firmaDphReader.IsFilled();
}

QString FirmaDphReaderName()
{
    return firmaDphReader.Name();
}

TFirmaDph ReadFirmaDph()
{
    return firmaDphReader();
}
