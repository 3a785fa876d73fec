/*
 * Builds the journal table in the run's own folder under a progress window, then adopts it among
 * the run's work tables so that it can be named in SQL.
 */
#include "reports/providers/singleentry/PenDenWorkTable.h"

#include "platform/db/TTable.h"
#include "platform/ui/TProgressWindow.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"

#include <QFileInfo>

QString PenDenWorkTable(TrppInfo &info, TdmC &dm, TPenDenLayout layout, bool *stopped)
{
    TReportWorkTables &tables = info.Report->WorkTables();
    bool cancelled = false;
    QString name;
    {
        TProgressWindow window(QStringLiteral("Příprava dat"), 0);
        name = PreparePenDenLayoutTable(
            dm, layout,
            [&](int position, int maximum, bool &cancel) {
                window.SetTotal(maximum);
                // The last answer is kept outside the callback for the caller's stopped flag.
                cancel = cancelled = !window.Step(position, QStringLiteral("Probíhá příprava dat pro sestavu"));
            },
            tables.Folder());
    }
    if (stopped)
        *stopped = cancelled;
    return tables.SqlName(tables.Adopt(QFileInfo(name).fileName()));
}
