#pragma once

class TdmK;

// The office module of the open company, for the windows, menus and registrations that act on the company
// the program has open; null when it is not there. Rules take their own module and reach the others
// through its context.
TdmK *OfficeModule();
