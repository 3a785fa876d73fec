#pragma once

#include "import/vuvo/VuvoConverterFrame.h"

class TDatabase;
class TdmM;

// The payroll code lists of an old firm: functions (MFUNKCE), insurance categories (MODVODY),
// denominations (MPLATIDL), health insurers (MPOJIST), piece works (MPRACE), workplaces (MPRACOV) and
// education levels (MVZDEL). Each list is emptied and written anew, a row per old record; a record that
// cannot be stored (a code twice, say) is named in the protocol and the rest go on.

TVuvoConverter MFunkceConverter(TdmM &dm, TDatabase &company);
// The categories take their sickness insurance from the categories of a new company's template of the
// same code (Template: its payroll folder); the old files do not have it.
TVuvoConverter MOdvodyConverter(TdmM &dm, TDatabase &company, int version, const QString &templateFolder);
TVuvoConverter MPlatidlConverter(TdmM &dm, TDatabase &company);
// The insurer's variable symbol is cut out of the old payment symbols by the prefixes of "PREFIXES.INI"
// in Utils; an insurer the address book knows takes its name, address and bank data from it.
TVuvoConverter MPojistConverter(TdmM &dm, TDatabase &company, int version, const QString &utilsFolder);
TVuvoConverter MPraceConverter(TdmM &dm, TDatabase &company);
TVuvoConverter MPracovConverter(TdmM &dm, TDatabase &company);
TVuvoConverter MVzdelConverter(TdmM &dm, TDatabase &company);
