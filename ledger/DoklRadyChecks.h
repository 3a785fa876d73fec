#pragma once

#include "data/CheckLists.h"

class TdmL;
class TField;

// The record checks of a document series (the current record of the series table): with a field only
// that field's checks, without one all of them. Errors stop the save, warnings may be ignored.
void CheckDoklRadaRecord(TdmL &dm, TCheckLists &lists, TField *field);
// The proposed document type of a new series: "F" for the invoice agendas, none for the others.
QString DefaultTypDokladu(const QString &agenda);
