#pragma once

#include <QString>

class TdmS;

// Lets the user pick a stock movement type among those with the three flags as given; false (and the
// code empty) when the user cancels or no type has them.
bool SelectTypPohybu(TdmS &dm, const QString &caption, bool prijem, bool prevod, bool pocStav, QString &typPohybu);
