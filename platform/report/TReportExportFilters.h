#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

class TPreparedReport;

// One way to write a prepared report to a file: its name, the entry of the save dialog's list and
// the extension added to a name without one.
struct TReportExportFilter
{
    QString Name;
    QString Caption;   // "Dokument PDF (*.pdf)"
    QString Extension; // ".pdf"
    std::function<void(const TPreparedReport &report, const QString &path)> Export;
};

// The export filters by name, in the order they were registered; the engine registers PDF, plain text,
// CSV of the detail band and HTML, and further modules may add theirs.
class TReportExportFilters
{
public:
    static TReportExportFilters &Global();

    void Register(TReportExportFilter filter); // replaces a filter of the same name
    const TReportExportFilter *Find(const QString &name) const;
    const TReportExportFilter &Get(const QString &name) const; // EReportError naming it when missing
    std::vector<const TReportExportFilter *> Filters() const;

private:
    TReportExportFilters();
    std::vector<TReportExportFilter> m_filters;
};

// The texts of the pages in lines, columns kept roughly by position; pages split by a form feed.
QString ReportAsText(const TPreparedReport &report);
// One line per record of the detail band, one column per control, ';' between them.
QString ReportDetailAsCsv(const TPreparedReport &report);
QString ReportAsHtml(const TPreparedReport &report);
