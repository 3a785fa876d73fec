#pragma once

#include <QString>

// The insurer chosen from the list of health insurers, preselected by Code; false, nothing changed, when
// the user cancels.
bool ChooseZdravotniPojistovna(QString &code, QString &name);
