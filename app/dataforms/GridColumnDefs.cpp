#include "app/dataforms/GridColumnDefs.h"

#include "lib/controls/FDBGrid.h"
#include "platform/db/TTable.h"
#include "platform/ui/TGridColumns.h"

void SetGridColumnDefs(TFDBGrid &grid, const TTable &table, std::initializer_list<TGridColumnDef> columns)
{
    grid.Columns().BeginUpdate();
    for (const TGridColumnDef &column : columns)
        if (!table.Active() || table.FindField(QLatin1String(column.Field)))
            grid.Columns().Add(QString::fromLatin1(column.Field), QString::fromUtf8(column.Title), column.Width);
    grid.Columns().EndUpdate();
}
