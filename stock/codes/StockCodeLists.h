#pragma once

#include <QStringList>

class TField;

// The value list of a coded field of the stock and invoicing tables: one line per code, the code padded to
// the field's size, " ... " and its Czech meaning, with Index on the line of the field's current value
// (-1 when none). False, with an empty list, for a field without a list.
bool FillStockCodeList(const TField &field, QStringList &list, int &index);
