#pragma once

#include "import/vuvo/VuvoConverterFrame.h"

class TDatabase;
class TVuvoField;

// The small code lists of a company from the old DOS generation (currencies GMENY, centres GSTRED,
// activities GVYKONY, orders GZAKAZKY, texts GTEXTY) and the activities of the sibling product (CISVYKON):
// each list emptied and written anew, almost field for field. Version is the DOS generation's.

TVuvoConverter DosMenyConverter(TDatabase &company, int version);
TVuvoConverter DosStredConverter(TDatabase &company);
TVuvoConverter DosVykonyConverter(TDatabase &company);
TVuvoConverter DosZakazkyConverter(TDatabase &company);
TVuvoConverter DosTextyConverter(TDatabase &company);
TVuvoConverter VexoVykonyConverter(TDatabase &company);

// A text field's value as the target column of Size characters keeps it: without trailing blanks, cut.
QString VuvoTargetText(const TVuvoField &field, int size);
// The field of the layout; the converters have checked their required fields before they read.
const TVuvoField &VuvoSourceField(const TVuvoData &reader, const QString &name);
