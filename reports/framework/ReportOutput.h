#pragma once

#include <QString>

class TPreparedReport;

// Where a report's pages go: the printer (empty: the program's printer), the copies the report asks for
// and whether the printer's driver makes copies itself (one job) or the program prints one job per copy.
struct TReportOutput
{
    QString Printer;
    int Copies = 1;
    bool PrinterMakesCopies = true;
};

// Prints the pages on the output's printer without asking; false (told) without any printer.
// EReportError when the printer cannot start.
bool PrintToOutput(const TPreparedReport &report, const TReportOutput &output);
