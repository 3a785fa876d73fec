#pragma once

class TfmSklOper;

// The serial numbers of the current item of a receipt or an issue, entered in their dialog and stored with
// the item's side of each piece; other operations have none.
void ZadaniVyrobnichCisel(TfmSklOper &form);
// Offered while the items grid has the focus on an item with a code and a quantity above 0.
bool VyrobniCislaNabidnuta(TfmSklOper &form);
