#pragma once

#include <QVariant>

// Null-safe reading of field values and lookup results: a null or empty value reads as 0 / false.
// A value that is neither null nor convertible throws EConvertError.

bool IsVarNullOrEmpty(const QVariant &v);
double VarToFloatSafe(const QVariant &v);
int VarToIntSafe(const QVariant &v);
bool VarToBoolSafe(const QVariant &v);
