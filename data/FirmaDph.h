#pragma once

// The open company's VAT rounding as its ledger settings keep it (the company record LFIRMA).
struct TFirmaDph
{
    int DPHZaokMist = 0;       // rounding code, 0 the statutory rounding
    bool ZaokDPHNahoru = true; // VAT rounded upwards
    bool DPHSlovensko = false; // the Slovak VAT rule
};

// The VAT of a base, or the VAT contained in a VAT-inclusive total, rounded by the company's settings:
// round-up and the Slovak rule from firma, the rounding order from the caller (0 or above 8 is the
// statutory rounding, below 9 halves away from zero to 10^order). Never to whole units.
double CalcDphFirma(const TFirmaDph &firma, int order, double sazba, double zaklad);
double CalcDphFirmaCelkem(const TFirmaDph &firma, int order, double sazba, double celkem);
// The same always rounded upwards in the statutory rounding, whatever the company's round-up setting;
// the Slovak rule and the order as above. The calculator's rounded rows compute so.
double CalcDphFirmaUp(const TFirmaDph &firma, int order, double sazba, double zaklad);
double CalcDphFirmaCelkemUp(const TFirmaDph &firma, int order, double sazba, double celkem);
