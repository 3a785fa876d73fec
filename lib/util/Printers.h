#pragma once

#include <QString>

// The printers the system offers; the current printer is the system's default one.
QString GetCurrentPrinterName();
bool HasPrinter();
QString GetPrinterNameByIndex(int index);
int GetPrinterIndex(const QString &name);
