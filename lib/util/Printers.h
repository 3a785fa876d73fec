#pragma once

#include <QString>

class QTextDocument;

// The printers the system offers; the current printer is the one the user made the program's printer
// (in the report manager), else the system's default one.
QString GetCurrentPrinterName();
// Makes the printer the program's printer for the rest of the run; an empty name goes back to the
// system's default.
void SetCurrentPrinterName(const QString &name);
bool HasPrinter();
QString GetPrinterNameByIndex(int index);
int GetPrinterIndex(const QString &name);
// Prints the text on the current printer without a dialog, the title naming the print job; false with the
// reason when there is no printer or the printer fails.
bool PrintTextDocument(const QTextDocument &document, const QString &title, QString &error);
