#pragma once

#include <QString>
#include <QStringList>

class TField;

// The allowed values of a payroll code field, as the pick list offers them: each line is the code
// left-aligned to the field's size, " ... " and its caption (a heading has a code of two blanks). Index
// is the first line that begins with the field's value padded to the size, -1 when none does. False,
// with an empty list, for a field that has no list.
bool GetPayrollCodeList(const TField &field, QStringList &list, int &index);
