#pragma once

#include <QStringList>

class TField;

// The allowed codes of a coded field, one line each (the code, " ... " and its meaning), from the data
// module that owns the field's table, with Index on the line of the field's current value (-1 when
// none). False, with an empty list, when the field has no such list or no module owns its table.
bool GetFieldCodeList(const TField &field, QStringList &list, int &index);
