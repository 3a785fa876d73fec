/*
 * Keeps the printer chosen for this run and prints on it. The name is held in one static string,
 * and the other functions reach it through GetCurrentPrinterName, which falls back to the system's
 * default printer.
 */
#include "lib/util/Printers.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace {

// The program's printer of this run, as the user chose it; a printer that went away no longer counts.
QString &chosenPrinter()
{
    static QString name;
    return name;
}

} // namespace

QString GetCurrentPrinterName()
{
    const QString &chosen = chosenPrinter();
    // The list is asked again on each call, and the chosen name is kept, so a printer that comes
    // back is used again.
    if (!chosen.isEmpty() && QPrinterInfo::availablePrinterNames().contains(chosen))
        return chosen;
    return QPrinterInfo::defaultPrinterName();
}

void SetCurrentPrinterName(const QString &name)
{
    chosenPrinter() = name;
}

bool HasPrinter()
{
    return !GetCurrentPrinterName().isEmpty();
}

QString GetPrinterNameByIndex(int index)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // This also covers the -1 that GetPrinterIndex gives for an unknown name.
    if (index < 0 || index >= names.size())
        return GetCurrentPrinterName();
    return names.at(index);
}

int GetPrinterIndex(const QString &name)
{
    return int(QPrinterInfo::availablePrinterNames().indexOf(name));
}

bool PrintTextDocument(const QTextDocument &document, const QString &title, QString &error)
{
    if (!HasPrinter()) {
        error = QStringLiteral("Není nainstalována žádná tiskárna.");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(GetCurrentPrinterName());
    printer.setDocName(title);
    document.print(&printer);
    // The state is read after printing; error is written only when the result is false.
    if (printer.printerState() == QPrinter::Error) {
        error = QStringLiteral("Tisk %1 se nezdařil.").arg(title);
        return false;
    }
    return true;
}
