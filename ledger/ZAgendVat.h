#pragma once

#include <QDate>
#include <QString>

class TTable;

// The VAT part of a document another agenda asks for, in the company's own currency.
struct TZadaniDPH
{
    double ZaklDPHz = 0, DPHz = 0, ZaklDPHs = 0, DPHs = 0, BezDane = 0;
    QDate DatumDPH;
    QString TypDPH;
    bool ZpracovatDPH = false;
    double ESazbaDPHz = 0, ESazbaDPHs = 0; // 0: left empty
};

// Writes the VAT fields into the record being appended; without VAT only the switch is set.
void FillZadaniDPH(TTable &record, const TZadaniDPH &z);
