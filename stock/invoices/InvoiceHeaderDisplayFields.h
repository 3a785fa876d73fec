#pragma once

class TdmS;

// The calculated fields of the invoice headers (names of their codes, the VAT table's sums, what is
// left to pay, the rounding of an issued invoice): added when a header table opens and computed as
// its rows are read.
void HookInvoiceHeaderDisplayFields(TdmS &dm);

// What an issued invoice's total holds beyond its VAT table and its items without a VAT mark, in
// hundredths; none on a foreign invoice or one with neither.
double IssuedInvoiceRounding(bool foreign, double celkem, double vatTable, double celkemBezOzn);
