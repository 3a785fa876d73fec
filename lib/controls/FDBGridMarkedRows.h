#pragma once

#include "lib/controls/InterfaceToMarkedRows.h"

class TFDBGrid;

// The grid's way to the marks: those of the table behind its data source when that is a TFTable, with
// the mouse rules and the walk's position flags.
class TGridMarkedRows : public TDataControlMarkedRows
{
public:
    explicit TGridMarkedRows(TFDBGrid &grid);
};
