#pragma once

#include <QString>

class TdmS;

// The stock movements as their list and the price list's movement view show them: the calculated fields
// and the defaults of a new movement. Movements are written by their documents' rules, never by hand.

// The name of a movement's agenda: PF, VF, SO and O; anything else is undetermined.
QString NazevAgendyPohybu(const QString &agenda);
// What the movement does: an opening state, either side of a transfer, a receipt or an issue.
QString NazevOperacePohybu(bool pocatecniStav, bool prevod, int smerToku);
// The margin per base unit of an issue; 0 for a receipt, and for a unit without base units.
double ZiskPohybu(int smerToku, double jednotkovaCena, double zaklJednVJedn, double skladovaCena);

// Binds the calculated fields and the defaults to the module's movement list and movement view.
void HookMovements(TdmS &dm);
