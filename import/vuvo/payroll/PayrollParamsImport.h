#pragma once

#include "import/vuvo/VuvoConverterFrame.h"

#include <QDateTime>

class TDatabase;
class TdmM;

// The payroll parameters of an old firm (MFIRMA and MPAR): the first record of each file into the one
// row of the company's processing parameters, appended when the company has none. The row is written
// whole or not at all: every value is read and checked before it is stored.

// MzOb receives the old program's current wage period once the record is stored.
TVuvoConverter MFirmaConverter(TdmM &dm, TDatabase &company, int version, QDateTime &mzOb);
TVuvoConverter MParConverter(TdmM &dm, TDatabase &company, int version);
