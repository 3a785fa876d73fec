/*
 * Gives the marks' base class a callback that asks the grid for its data source at each call.
 */
#include "lib/controls/FDBGridMarkedRows.h"

#include "lib/controls/FDBGrid.h"

TGridMarkedRows::TGridMarkedRows(TFDBGrid &grid)
    : TDataControlMarkedRows([&grid] { return grid.DataSource(); }, Grid)
{}
