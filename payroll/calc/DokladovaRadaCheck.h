#pragma once

#include <QString>
#include <QStringList>

class TdmM;

// A document series the payroll hands its documents to: appends TextEmpty for an empty series, or TextNotFound
// for one the document series of the ledger do not hold; true when the list is empty afterwards.
bool AddDokladovaRadaChyba(TdmM &dm, QStringList &list, const QString &rada, const QString &textEmpty,
                           const QString &textNotFound);
// The same on a list of its own, shown captioned "Chyby" when it holds anything; true when nothing was found.
bool CheckDokladovaRada(TdmM &dm, const QString &rada, const QString &textEmpty, const QString &textNotFound);
