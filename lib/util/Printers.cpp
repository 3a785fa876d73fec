#include "lib/util/Printers.h"

#include <QPrinterInfo>

QString GetCurrentPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

bool HasPrinter()
{
    return !GetCurrentPrinterName().isEmpty();
}

QString GetPrinterNameByIndex(int index)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (index < 0 || index >= names.size())
        return GetCurrentPrinterName();
    return names.at(index);
}

int GetPrinterIndex(const QString &name)
{
    return int(QPrinterInfo::availablePrinterNames().indexOf(name));
}
