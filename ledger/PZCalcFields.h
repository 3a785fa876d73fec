#pragma once

class TdmC;
class TDataSet;
class TTable;

// The display fields of the receivables and payables (CPZ): VAT rate marks, the sums settled and still
// to pay, names of the partner, kind, document type and VAT supply, the posting texts, the payment
// state as the user reads it and the rate texts.

// Gives the closed table its display fields.
void AddPZDisplayFields(TTable &table);
// Computes them for the current record.
void CalcPZFields(TdmC &dm, TDataSet &pz);
