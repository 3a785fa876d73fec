#pragma once

#include <initializer_list>

class TFDBGrid;
class TTable;

// A grid column as a window declares it: field, title, width.
struct TGridColumnDef
{
    const char *Field;
    const char *Title;
    int Width;
};

// Sets the grid's columns to those of the list whose field the table has (a field the data module
// calculates comes with its rules, and a closed table takes them all).
void SetGridColumnDefs(TFDBGrid &grid, const TTable &table, std::initializer_list<TGridColumnDef> columns);
