#pragma once

#include <functional>
#include <initializer_list>

class TDataSource;
class TField;
class TfmAbsDb;

// A column of a data form's grid; a detail edit too unless it is calculated (its name starts "Ca").
struct TGridDetailColumn
{
    const char *Field;
    const char *Title;
    int Width;
    bool Check = false; // a logical field: a check box in the detail
};

// The most rows of edits one column of such a detail holds.
constexpr int DetailRowsPerColumn = 12;

// Sets the grid's columns and lays the detail edits out beside their labels, in columns of at most
// DetailRowsPerColumn rows; the default-value key of an edit calls DefaultValue with its field. The
// detail's layout is a column: a form may add rows of its own under the edits.
void SetGridDetailColumns(TfmAbsDb &form, TDataSource *source, std::initializer_list<TGridDetailColumn> columns,
                          const std::function<void(TField &)> &defaultValue);
