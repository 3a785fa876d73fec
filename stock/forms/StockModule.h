#pragma once

#include <QString>

class TdmS;

// The stock module of the open company, for the windows, menus and registrations that act on the company
// the program has open; null when it is not there. Rules take their own module and reach the others
// through its context.
TdmS *StockModule();
// The stock-keeping method of the open company's stock module, "B" without one or when none is set: what
// menus and settings pages show.
QString GetMetodaSkladu();
