#pragma once

#include <QVariant>

class TdmC;
class TField;

// The value proposed for a field of the current cash voucher or of its current item (the cash form's
// grids and edits offer it); a field without a proposal keeps its current value.
QVariant GetPokladnaDefaultValue(TdmC &dm, TField &field);
