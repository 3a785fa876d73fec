#pragma once

#include <QStringList>

#include <vector>

class TdmAbs;
class TField;

// The allowed values of a coded field, as the data module that owns its table answers them: false, with
// an empty list, when no module of Modules owns it or the module has no list for the field.
bool GetFieldCodeList(const TField &field, QStringList &list, int &index, const std::vector<TdmAbs *> &modules);
