#include "data/FirmaDph.h"

#include "lib/util/QGGenUtils.h"

double CalcDphFirma(const TFirmaDph &firma, int order, double sazba, double zaklad)
{
    return CalcDphFromZaklad(firma.ZaokDPHNahoru, firma.DPHSlovensko, false, sazba, zaklad, order);
}

double CalcDphFirmaCelkem(const TFirmaDph &firma, int order, double sazba, double celkem)
{
    return CalcDphFromCelkem(firma.ZaokDPHNahoru, firma.DPHSlovensko, false, sazba, celkem, order);
}

double CalcDphFirmaUp(const TFirmaDph &firma, int order, double sazba, double zaklad)
{
    return CalcDphFromZakladUp(firma.DPHSlovensko, false, order, sazba, zaklad);
}

double CalcDphFirmaCelkemUp(const TFirmaDph &firma, int order, double sazba, double celkem)
{
    return CalcDphFromCelkemUp(firma.DPHSlovensko, false, order, sazba, celkem);
}
