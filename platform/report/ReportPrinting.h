#pragma once

#include <QString>

class QPrinter;
class TPreparedReport;

// Printing of prepared pages through Qt Print Support.
namespace ReportPrinting {
inline const QString NoPrinterMessage =
    QStringLiteral("Není nainstalována žádná tiskárna. Sestavu lze zobrazit v náhledu nebo uložit do PDF.");

bool HasPrinter();
// Prints pages `from` to `to` (from 1; 0 for the last page) on a printer that is set up, with its
// copy count. EReportError when the printer cannot start.
void Print(const TPreparedReport &report, QPrinter &printer, int from = 1, int to = 0);
// Asks for the printer through the dialog service (pages, copies: `copies` offered) and prints. Without
// any printer the user is told so and nothing prints. False when nothing was printed.
bool PrintWithDialog(const TPreparedReport &report, int copies = 1);
} // namespace ReportPrinting
