#pragma once

#include <functional>

class QWidget;
class TEditorRows;
class TTabSet;

// The VAT part of a money document's editor (cash voucher, statement line): the date, the type with
// its name, and the bases, rates and VAT in captioned columns, a row for each rate.
void AddDphRows(TEditorRows &vat);

// The switch between the VAT panel ("DP&H") and the currency panel ("M&ěna"); showMena is told which
// one the user chose.
TTabSet *AddDphMenaSwitch(QWidget *parent, const char *name, std::function<void(bool mena)> showMena);
