#include "lib/search/FilterApply.h"

#include "lib/datasets/FDBTable.h"
#include "lib/search/FilterBox.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TQuery.h"
#include "platform/ui/WatchedWork.h"
#include "platform/sys/SysErrors.h"

bool RunFilterWork(TDataSet &dataSet, const std::function<void()> &work)
{
    TDatabase *db = nullptr;
    if (auto *table = dynamic_cast<TTable *>(&dataSet))
        db = table->Database();
    else if (auto *query = dynamic_cast<TQuery *>(&dataSet))
        db = query->Database();
    if (!db) {
        work();
        return true;
    }
    TWatchedWork how;
    how.Caption = QStringLiteral("Výběr záznamů");
    how.Text = [](qint64 seconds) { return QStringLiteral("Probíhá výběr záznamů (%1 s) ...").arg(seconds); };
    return RunWatched(*db, how, work) == TWatchedEnd::Done;
}

bool ApplyExprFilter(TDataSet &dataSet, const QString &expression, TFilterOptions options)
{
    const TFilterOptions oldOptions = dataSet.FilterOptions();
    const QString oldFilter = dataSet.Filter();
    try {
        // The options read a filtered data set again too: watched like the new filter's reading.
        if (RunFilterWork(dataSet, [&] {
                dataSet.SetFilterOptions(options);
                dataSet.SetFilter(expression);
            }))
            return true;
        dataSet.SetFilterOptions(oldOptions);
        dataSet.SetFilter(oldFilter);
        ShowWarningMsg(QString(), QStringLiteral("Výběr záznamů byl přerušen."));
        return false;
    } catch (const EConvertError &) {
        dataSet.SetFilterOptions(oldOptions);
        ShowErrorMsg(QString(),
                     QStringLiteral("Byla zadána neplatná hodnota v podmínce pro výběr.\nOperaci nelze provést."));
    } catch (const Exception &e) {
        dataSet.SetFilterOptions(oldOptions);
        ShowErrorMsg(QString(), e.Message());
    }
    return false;
}

bool ApplyFilterText(TFTable &table, const QString &text, TFilterOptions options, const QDate &today)
{
    table.AdvFilterDfmText = text;
    return ApplyExprFilter(table, GetFilterStr(text, FilterFieldsOf(table), today), options);
}
