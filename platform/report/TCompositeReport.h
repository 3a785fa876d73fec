#pragma once

#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportModel.h"

#include <QString>

#include <memory>
#include <vector>

class TReportEngine;

// Several reports printed as one document: pages numbered on from report to report, PAGECOUNT the
// pages of all of them.
class TCompositeReport
{
public:
    QString Title;
    void Add(const TReport &report) { m_reports.push_back(report); }
    int Count() const { return int(m_reports.size()); }
    const TReport &Report(int index) const { return m_reports.at(size_t(index)); }

    // Stops at the report being prepared when the engine is cancelled, keeping the pages made.
    std::unique_ptr<TPreparedReport> Prepare(TReportEngine &engine) const;

private:
    std::vector<TReport> m_reports;
};
