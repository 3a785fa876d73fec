#pragma once

#include <QString>

class TdmM;

// The standing items of a new employee, written inside the unit of work the caller opened (the card's
// save): the usual tax reliefs of the year when the employee signed the tax declaration, the usual wage
// components and deductions, and the holiday account of the year with the entitlement of 20 days.
void CreateDefaultZamestItems(TdmM &dm, const QString &prac, bool prohlaseni, int rok);
