#pragma once

#include "reports/framework/TReportRec.h"

class TdmG;
class TfmMain;

// The running program as a definition sees it, from what the start of the run hands over: the reports
// folder of the program root; from the program-wide module `program`, the company context with the open
// company's type, the tables of the data modules by component name and the company's connection, on
// which only the data modules' tables may be read (nullptr: the modules are not made, no table and no
// company); the windows open in `main` (nullptr: a run without windows); the station `stationId`.
TReportEnvironment ProgramReportEnvironment(TdmG *program, TfmMain *main, const QString &stationId);

// The printer profile of the user's settings ("Tiskarna " + printer name) and the report period
// (`RozsahTisku`), as the report windows read them.
struct TPrinterProfile
{
    QMarginsF Margins{10, 10, 10, 10};
    quint8 SmallPosition = 1;
    bool PrinterMakesCopies = true;
};
// Keys missing from the section take the defaults given: a print run's are those of TPrinterProfile.
TPrinterProfile LoadPrinterProfile(const QString &userIni, const QString &printerName,
                                   const TPrinterProfile &defaults = {});
void SavePrinterProfile(const QString &userIni, const QString &printerName, const TPrinterProfile &profile);
// Dates given as valid date texts; defaults: the current year.
TReportPeriod LoadReportPeriod(const QString &userIni);
// The period as the date edits hold it (an empty edit stores an empty value).
void SaveReportPeriod(const QString &userIni, const QString &from, const QString &to);
