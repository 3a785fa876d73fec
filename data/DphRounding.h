#pragma once

// VAT by a company's rounding code: 0 or a code above 8 is the statutory rounding (with the Slovak
// rule to tenths, halves away from zero; otherwise to hundredths and then up to tenths), any other code
// rounds halves away from zero to 10^code.
double CalcDphZakladZaokr(int roundCode, double zaklad, double sazba, bool slovensko);
// The VAT contained in a VAT-inclusive total: total × (rate / (100 + rate) to 4 places), rounded so.
double CalcDphCelkemZaokr(int roundCode, double celkem, double sazba, bool slovensko);
// The coefficient that takes the VAT out of a total: rate / (100 + rate) to 4 places.
double DphKoeficient(double sazba);
