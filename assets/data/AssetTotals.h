#pragma once

#include <QString>

class TdmJ;

// The totals a register row keeps of its details, rebuilt from the stored detail rows inside the
// caller's unit of work, so that they never drift from the rows whatever changed them.

// A long-term asset: the number of items, improvements and depreciation rows, the improvements included
// in the price, the applied tax and accounting depreciation and the current year of tax depreciation
// (1 + the applied tax rows).
void RecalcMajetekTotals(TdmJ &dm, const QString &invCislo);
// A leased asset: the number of instalments and tax costs, and the sums of all, the posted and the
// transferred instalments (each with its VAT and financing part).
void RecalcLeasingTotals(TdmJ &dm, const QString &invCislo);
