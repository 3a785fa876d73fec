#include "lib/search/FilterApply.h"

#include "lib/datasets/FDBTable.h"
#include "lib/search/FilterBox.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/SysErrors.h"

bool ApplyExprFilter(TDataSet &dataSet, const QString &expression, TFilterOptions options)
{
    const TFilterOptions oldOptions = dataSet.FilterOptions();
    try {
        dataSet.SetFilterOptions(options);
        dataSet.SetFilter(expression);
        return true;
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
