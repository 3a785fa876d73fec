#include "app/basicreport/GridReport.h"

#include "app/basicreport/BasicReport.h"
#include "app/dataforms/QFAbsDb.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/search/FilterBox.h"
#include "platform/db/TDataSource.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/TReportEngine.h"
#include "platform/report/TReportPreviewWindow.h"
#include "platform/sys/Exception.h"

#include <QScopeGuard>

QString FilterRangeText(const TDataSet &dataSet)
{
    const auto *table = dynamic_cast<const TFTable *>(&dataSet);
    if (!table || !dataSet.Filtered())
        return {};
    const QString description = GetFilterDescription(table->AdvFilterDfmText, FilterFieldsOf(dataSet));
    if (description.isEmpty())
        return {};
    QString text = QStringLiteral("Podle filtru '%1'").arg(description);
    if (!dataSet.FilterOptions().testFlag(foCaseInsensitive))
        text += QStringLiteral(", ") + QStringLiteral("rozlišovat malá a velká písmena");
    return text;
}

void ShowGridReport(TfmAbsDb &form, bool print, const TShowPreparedReport &show)
{
    TDataSource *source = form.GetActiveDataSource() ? form.GetActiveDataSource() : form.MainDataSource();
    auto *grid = source ? dynamic_cast<TFDBGrid *>(form.GetGridOfDataSource(source)) : nullptr;
    if (!grid)
        grid = form.FDBGrid1;
    if (!grid->DataSet())
        throw Exception(QStringLiteral("Okno %1 nemá tabulku k tisku.").arg(form.Caption()));
    ShowGridReport(*grid, form.BaseCaption().isEmpty() ? form.Caption() : form.BaseCaption(), print, show);
}

void ShowGridReport(TDBGrid &grid, const QString &title, bool print, const TShowPreparedReport &show)
{
    TDataSet *ds = grid.DataSet();
    if (!ds)
        throw Exception(QStringLiteral("Okno %1 nemá tabulku k tisku.").arg(title));
    const QString name = ds->Name.isEmpty() ? QStringLiteral("dsData") : ds->Name;
    const TReport report = BuildBasicReport(
        *ds, name, GridReportOptions(grid, title, FilterRangeText(*ds), QStringLiteral("sestava je prázdná")));
    // The report walks the window's own records: the window keeps its record and repaints once.
    auto engine = std::make_unique<TReportEngine>();
    engine->SetDataSet(name, ds);
    const TBookmark bookmark = ds->GetBookmark();
    ds->DisableControls();
    std::unique_ptr<TPreparedReport> prepared;
    {
        auto restore = qScopeGuard([&] {
            try {
                ds->GotoBookmark(bookmark);
            } catch (const std::exception &) {
            }
            ds->EnableControls();
        });
        prepared = engine->Prepare(report);
    }
    if (print) {
        ReportPrinting::PrintWithDialog(*prepared);
        return;
    }
    if (show) {
        show(std::move(prepared));
        return;
    }
    auto *window = new TReportPreviewWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("fmBasicReportPreview"));
    window->ShowReport(std::move(prepared));
    window->show();
}
