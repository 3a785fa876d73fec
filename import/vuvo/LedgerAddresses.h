#pragma once

#include "import/vuvo/VuvoConverterFrame.h"

class TBoFirma;
class TDatabase;

// The partners' address book and their bank accounts from the sibling product's ADRESY and the DOS
// generation's GADRESY and GADRUCT; each list emptied and written anew.

// An identification number of the old address books: "0000000000" is none, else the first two
// characters go.
QString OldAddressIco(const QString &ico10);

TVuvoConverter VexoAdresyConverter(TDatabase &company);
// From version 10 the company's own entry (its code is the short code the company parameters left,
// OwnCode) also sets the company's identity and its main bank account.
TVuvoConverter DosAdresyConverter(TDatabase &company, TBoFirma *firma, int version, const QString &ownCode);
TVuvoConverter DosAdrUctConverter(TDatabase &company, int version);
