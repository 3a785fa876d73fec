#include "app/calculator/FirmaDphSettings.h"

#include "platform/sys/Exception.h"

namespace {

TFirmaDphReader &Reader()
{
    static TFirmaDphReader reader;
    return reader;
}

} // namespace

void SetFirmaDphReader(TFirmaDphReader reader)
{
    Reader() = std::move(reader);
}

bool HasFirmaDphReader()
{
    return bool(Reader());
}

QString FirmaDphReaderName()
{
    return QStringLiteral("FirmaDphReader");
}

TFirmaDph ReadFirmaDph()
{
    if (!Reader())
        throw Exception(QStringLiteral("Nastavení DPH firmy není k dispozici: modul účetnictví nenaplnil %1.")
                            .arg(FirmaDphReaderName()));
    return Reader()();
}
