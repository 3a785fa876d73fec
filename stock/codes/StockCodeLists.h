#pragma once

#include <QString>
#include <QStringList>

class TField;

// The value list of a coded field of the stock and invoicing tables: one line per code, the code padded to
// the field's size, " ... " and its Czech meaning, with Index on the line of the field's current value
// (-1 when none). False, with an empty list, for a field without a list.
bool FillStockCodeList(const TField &field, QStringList &list, int &index);

// The name of an invoice's payment method; "Neurčeno" for a code without one.
QString ZpusobUhradyText(const QString &code);
