#pragma once

#include "stock/reservations/Reservations.h"

#include <QString>

class TDataSet;
class TdmS;

// The reservations of issued invoices: a stock line (Odepsat) of an invoice, credit note or J document
// blocks its goods on the card while the invoice is not closed and names no existing stock document. The
// steps run inside the item's or the header's unit of work, so an item and its reservation are stored
// together or not at all.

// The blocking of an issued invoice's item (its header and item rows) under the item's key KlicSklad.
TRezervacePolozky RezervaceVydanePolozky(TDataSet &header, TDataSet &item, int klicSklad);

// Whether the current issued invoice keeps reservations.
bool VydanaFakturaBlokuje(TdmS &dm);

// Before the current issued item's write, inside its unit: writes its reservation (a stock line) or removes
// it (a line that was one). A card that cannot be updated refuses the item's save: the unit is undone and
// the item stays in its edit, so that a stock line is never stored without its blocking.
void RezervujPolozkuVydaneFaktury(TdmS &dm, bool bylaSkladova);

// Before the current issued item's delete, inside its unit: removes its reservation; a failure undoes the
// unit and refuses the delete with its reason.
void UvolniPolozkuVydaneFaktury(TdmS &dm);

// Inside an issued invoice's delete: removes all its reservations; throws with the reason on failure.
void UvolniVydanouFakturu(TdmS &dm, const QString &rada, const QString &cislo);

// Inside an issued invoice's save: its reservations follow it from the series and number it was stored
// under to its new ones, and take its new issue date when the stored one (oldDatum) changed.
void PresunVydanouFakturu(TdmS &dm, const QString &oldRada, const QString &oldCislo, const QDate &oldDatum);
