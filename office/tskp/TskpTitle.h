#pragma once

#include <QString>

class TDataSet;

// The title under which the register lists a stored form.

// A catalogue form: the name of its code, then ", " and the system note, then " - " and the user's note,
// each only when there is one.
QString GetTskpName(int tskp, const QString &sysPozn, const QString &usrPozn);

// A form of the form-filling program (code -1): its caption, then ", " and its period, ", " and the system
// note, " - " and the user's note, each only when there is one; any other code as `GetTskpName`.
QString TskpRegisterTitle(int tskp, const QString &caption, const QString &period, const QString &sysPozn,
                          const QString &usrPozn);

// The title of the register row the data set stands on.
QString TskpRegisterTitle(TDataSet &taTskp);
