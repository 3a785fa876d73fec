#pragma once

#include <QString>

class TDatabase;

// What the invoice rules read of a VAT type in the VAT-type list (LSDPH); all false for an empty or
// unknown type.
struct TVatTypeMarks
{
    bool EU = false;
    bool Foreign = false; // Zahranicni
    // The type declares the tax itself on a line of the VAT return (ERadekDanZx, ERadekDanSx: a received
    // supply taxed by the buyer), so that the VAT is not part of what is paid.
    bool TaxLine = false;
};
TVatTypeMarks ReadVatTypeMarks(TDatabase &db, const QString &typDPH);
