/*
 * Sends prepared pages to a printer, after checking that there is one. The copies are first split
 * into jobs, and the pages are then printed once per job.
 */
#include "reports/framework/ReportOutput.h"

#include "lib/util/Printers.h"
#include "platform/report/ReportPrinting.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/ReportManagerFiles.h"

#include <QPrinter>

bool PrintToOutput(const TPreparedReport &report, const TReportOutput &output)
{
    if (!ReportPrinting::HasPrinter()) {
        Messages().Show({MessageKind::Info, QStringLiteral("Tisk"), ReportPrinting::NoPrinterMessage,
                         MB_OK | MB_ICONINFORMATION});
        return false;
    }
    const TPrintJobs jobs = PrintJobsFor(output.Copies, output.PrinterMakesCopies);
    for (int job = 0; job < jobs.Jobs; ++job) {
        // A new printer object for each job; an exception from one job ends the loop, and the jobs
        // before it stay printed.
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(output.Printer.isEmpty() ? GetCurrentPrinterName() : output.Printer);
        printer.setCopyCount(jobs.CopiesPerJob);
        ReportPrinting::Print(report, printer);
    }
    return true;
}
