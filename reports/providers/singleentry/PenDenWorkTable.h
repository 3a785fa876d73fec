#pragma once

#include "ledger/PenDenTable.h"

#include <QString>

class TdmC;
struct TrppInfo;

// The cash journal in the layout as a work table of the report run, built under the progress window and
// dropped with the run's other tables; its SQL reference. Stopped gives the rows written so far and sets
// `stopped` (the user has been told).
QString PenDenWorkTable(TrppInfo &info, TdmC &dm, TPenDenLayout layout, bool *stopped = nullptr);
