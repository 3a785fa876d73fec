#pragma once

#include "import/vuvo/VuvoConverterFrame.h"

#include <QString>

class TDatabase;
class TdmM;

// The monthly wages of an old firm (MZDY, and its archive MZDYar read the same way): one record is the
// wage of one employee for one month, written finished with the item rows its amounts give in the
// wage's eight item tables, and then the wage's totals of those items, as the maintenance's recount
// would make them. A wage that cannot be stored is named by its month and surname and brings none of its
// items; an item row that cannot be stored is left out and counted. A field the old layout lacks (all
// but "Číslo") leaves its column empty and gives no item row.

// Errors: the driver's error counter, raised by each item row left out.
TVuvoConverter MZdyConverter(TdmM &dm, TDatabase &company, int version, const QString &utilsFolder, int &errors);

// The component of an old bonus kind of the later layouts: "-" a sanction, anything else a reward.
QString OdmZnamenkoToSkladba(const QString &kind);

// A bonus of the later layouts by its kind: "-" negated, "+" as it is, "P" for the share of the month's
// hours worked, "D" for each day worked; not rounded. A month without hours gives no "P" bonus.
double CalcOdmenaCastka(const QString &kind, double odpracDny, double hodVMesici, double odpracHod, double castka);
