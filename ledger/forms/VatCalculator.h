#pragma once

#include <QDate>

#include <functional>

class TField;

// The calculator key on one of the four VAT amounts of a record (`ZaklDPHz`, `DPHz`, `ZaklDPHs`, `DPHs`):
// the VAT calculator at the VAT date (today when empty), the reduced rate for the reduced columns. A row of
// its table writes base and VAT into the columns of the row's rate (all four must be writable), a plain
// value the field itself; a field that may not be written is named in "Údaj %s nelze změnit".
// False for any other field (the caller's calculator runs).
bool IsVatAmountField(const TField &field);
bool EditVatAmountByCalculator(TField &field, const QDate &datumDph,
                               const std::function<bool(const TField &)> &writable);
