#include "platform/report/TReportEngine.h"

#include "platform/db/ReadScope.h"
#include "platform/db/TDataSet.h"
#include "platform/report/TReportRun.h"

#include <QSignalBlocker>

TReportEngine::TReportEngine(QObject *parent)
    : QObject(parent)
{}

TReportEngine::~TReportEngine() = default;

void TReportEngine::SetDataSet(const QString &name, TDataSet *dataSet)
{
    m_dataSets[name.toUpper()] = dataSet;
}

TDataSet *TReportEngine::DataSet(const QString &name) const
{
    const auto it = m_dataSets.find(name.toUpper());
    return it == m_dataSets.end() ? nullptr : it->second;
}

static bool mentionsPageCount(const QString &text)
{
    return text.contains(QLatin1String("PAGECOUNT"), Qt::CaseInsensitive);
}

static bool bandUsesPageCount(const TReportBand &band)
{
    if (mentionsPageCount(band.PrintIf))
        return true;
    for (const auto &c : band.Controls)
        if ((c.Kind == TControlKind::SystemData && c.System == TSystemData::PageCount) ||
            mentionsPageCount(c.PrintIf) ||
            (c.Kind == TControlKind::Expression && mentionsPageCount(c.Expression + c.Text)))
            return true;
    return band.Child && bandUsesPageCount(*band.Child);
}

bool TReportEngine::UsesPageCount(const TReport &report)
{
    for (const auto &band : report.Bands)
        if (bandUsesPageCount(band))
            return true;
    return false;
}

std::unique_ptr<TPreparedReport> TReportEngine::Prepare(const TReport &report)
{
    m_cancelled = false;
    auto prepared = std::make_unique<TPreparedReport>();
    prepared->Title = report.Title;
    PrepareInto(report, *prepared);
    return prepared;
}

void TReportEngine::PrepareInto(const TReport &report, TPreparedReport &target, int pageCount)
{
    // The names a report looks up on every row are read once for the run, with or without an event loop.
    const TReadScope oneRead;
    if (pageCount <= 0 && UsesPageCount(report))
        pageCount = target.PageCount() + CountPages(report);
    TReportRun run(*this, report, target, pageCount, true);
    run.Run();
}

int TReportEngine::CountPages(const TReport &report)
{
    const QSignalBlocker quiet(this);
    TPreparedReport scratch;
    TReportRun run(*this, report, scratch, 0, false);
    run.Run();
    return run.PagesMade();
}
