#pragma once

#include "import/vuvo/VuvoConverterFrame.h"

#include <array>

class TDatabase;

// The posting kinds (LDRUHY) and VAT groups (LSDPH) of a company from the old DOS generation's GDRUHY and
// GSDPH and the sibling product's CISDRUH. The old programs kept neither a kind's direction of payment nor
// a group's rows of the VAT return: both are derived here.

// The sibling product's posting kinds; Year is its catalogue's.
TVuvoConverter VexoDruhyConverter(TDatabase &company, int year);
// The DOS posting kinds, then the kinds every converted company has ("P", "V" and the opening balance
// "PMO" on the company's opening balance-sheet account).
TVuvoConverter DosDruhyConverter(TDatabase &company);
// The DOS VAT groups: a group of the old file replaces the company's of the same code; the others stay.
TVuvoConverter DosSDphConverter(TDatabase &company, int version);

// "P" (receipt), "V" (expense) or empty: from a financial account on either side, else from the kind's
// code, else from the supply type of its VAT group.
QString DeriveDosDruhSmerPlatby(TDatabase &company, const QString &druh, const QString &ucetMD, const QString &ucetD,
                                const QString &typDPH);

// A VAT group's rows of the return: RadekZaklad0, RadekZakladS, RadekDanS, RadekZakladZ, RadekDanZ,
// RadekV11Zaklad0, RadekV11ZakladS, RadekV11DanS, RadekV11ZakladZ, RadekV11DanZ, TypDokladuDPH.
using TSDphRadky = std::array<QString, 11>;
TSDphRadky GetSDphRadky(const QString &plneni, bool zahranicni, int radek, bool bezRadku);
