#include "platform/report/TCompositeReport.h"

#include "platform/report/TReportEngine.h"

std::unique_ptr<TPreparedReport> TCompositeReport::Prepare(TReportEngine &engine) const
{
    engine.ResetCancel();
    auto prepared = std::make_unique<TPreparedReport>();
    prepared->Title = Title.isEmpty() && !m_reports.empty() ? m_reports.front().Title : Title;
    bool countNeeded = false;
    for (const TReport &report : m_reports)
        countNeeded = countNeeded || TReportEngine::UsesPageCount(report);
    int total = 0;
    if (countNeeded)
        for (const TReport &report : m_reports)
            total += engine.CountPages(report);
    for (const TReport &report : m_reports) {
        if (engine.Cancelled())
            break;
        engine.PrepareInto(report, *prepared, countNeeded ? total : -1);
    }
    return prepared;
}
