#pragma once

#include "import/vuvo/VuvoConverterFrame.h"

#include <QString>

class TDatabase;
class TdmM;

// The repeated items of the old employees, one record per employee ("Číslo"), converted after the
// employee cards: standing supplements (MPRIP), bonuses (MSLOZ) and benefits (MDAVK) into the standing
// components, the monthly tax data (MDANE) into the standing non-taxable parts and the card's tax columns,
// the standing deductions (MSRAZ) into the standing deductions and the card's advance. A row that cannot be
// stored is left out and counted; a card that cannot be changed names its record in the protocol and takes
// that record's rows back. An employee without a card gets the rows all the same.

// Errors: the driver's error counter, raised by each row left out.
TVuvoConverter MPripConverter(TdmM &dm, TDatabase &company, int &errors);
TVuvoConverter MSlozConverter(TdmM &dm, TDatabase &company, int &errors);
TVuvoConverter MDavkConverter(TdmM &dm, TDatabase &company, int &errors);
// Rok: the year of the run's wage period.
TVuvoConverter MDaneConverter(TdmM &dm, TDatabase &company, int rok, int &errors);
TVuvoConverter MSrazConverter(TdmM &dm, TDatabase &company, const QString &utilsFolder, int &errors);

// The component of an old bonus kind: "+" a reward, "-" a sanction, anything else a bonus.
QString OdmTypToSkladba(const QString &kind);
