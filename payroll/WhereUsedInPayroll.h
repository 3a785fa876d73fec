#pragma once

#include <QString>
#include <QStringList>

class TdmM;

// Where a ledger code is used in payroll. Each clears List, names every group of payroll tables whose
// rows hold the code (in a fixed order, each once) and says whether it named any: an account in the
// posting parameters, the standing and monthly deductions, the standing components, the benefits and the
// absences; a posting kind in the posting parameters.
bool GetUcetPouzitiMzdy(TdmM &dm, const QString &ucet, QStringList &list);
bool GetDruhPouzitiMzdy(TdmM &dm, const QString &druh, QStringList &list);
