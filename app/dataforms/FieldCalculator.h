#pragma once

#include <QString>

class TField;

// Puts a result of the calculator into the field, as the field assist of the data windows does: a field
// that cannot change, that the field metadata mark read-only or that the window does not allow is
// refused with "Údaj … nelze změnit" under the caption, and the answer is false. Amounts shown with two
// decimals are rounded to the haléř.
bool SetFieldFromCalculator(const QString &caption, TField &field, double result, bool allowed = true);
