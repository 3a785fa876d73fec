#pragma once

#include <QString>

class TDataSet;
class TdmC;

// Entry rules a payment line (a cash voucher, a bank statement line) follows on its own fields.

// A posting kind brings its direction (turned over for a credit note), its accounts for the series
// Rada (swapped for a credit note) or its cash-book column, and, on an edited line of a VAT payer, its
// VAT type after the question under Caption while the module asks it.
void PaymentDruhChange(TdmC &dm, TDataSet &line, const QString &rada, const QString &caption);
// A VAT date fills the missing VAT amounts with 0 and takes the rates in force on it; its removal
// clears every VAT datum of the line.
void PaymentDatumDphChange(TDataSet &line);
// A typed VAT base gives its VAT at the line's rate with the company's rounding; an emptied one none.
void PaymentZaklDphChange(TdmC &dm, TDataSet &line, bool standard);
