#pragma once

#include <QString>

class TPreparedReport;

// Writes prepared pages to a PDF file with the fonts embedded.
namespace ReportPdf {
// Pages `from` to `to` (from 1; 0 for the last page). EReportError when the file cannot be written.
void Write(const TPreparedReport &report, const QString &path, int from = 1, int to = 0);
} // namespace ReportPdf
