#pragma once

#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportModel.h"

#include <QDateTime>
#include <QObject>

#include <map>
#include <memory>

class TDataSet;

// Runs report templates over data sets into prepared pages. The data sets are named as the templates
// name them ("dsAux", "dsAuxDetail"); a master-detail link between them is the data sets' own.
class TReportEngine : public QObject
{
    Q_OBJECT

public:
    explicit TReportEngine(QObject *parent = nullptr);
    ~TReportEngine() override;

    void SetDataSet(const QString &name, TDataSet *dataSet);
    TDataSet *DataSet(const QString &name) const;
    // Lets the event loop run after each page, so that a preview shows pages while they come.
    bool ProcessEvents = false;
    // The date and time printed as the report's date; now when not set.
    QDateTime PrintDateTime;

    // Prepares the report; on cancel the pages finished so far remain.
    std::unique_ptr<TPreparedReport> Prepare(const TReport &report);
    // Appends the report's pages to `target`, numbering on from its last page; `pageCount` is the
    // count PAGECOUNT prints (0: the pages of this report).
    void PrepareInto(const TReport &report, TPreparedReport &target, int pageCount = 0);
    // The number of pages the report takes, without keeping them.
    int CountPages(const TReport &report);
    static bool UsesPageCount(const TReport &report);

    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }
    void ResetCancel() { m_cancelled = false; }

Q_SIGNALS:
    void PageAvailable(int pageCount);
    void ProgressChanged(int percent);

private:
    friend class TReportRun;
    std::map<QString, TDataSet *> m_dataSets; // upper-case names
    bool m_cancelled = false;
};
