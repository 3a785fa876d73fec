#pragma once

#include "data/dmAbsSTables.h"

// The stock and invoicing data module of the open company. For now it keeps the stock parameters
// record (SParamSkl) that the company settings edit and the other modules read.
class TdmS : public TdmAbsSTables
{
public:
    explicit TdmS(const TDataModuleContext &context);

    TFTable *taSklPar = nullptr;
};

// The stock posting method of the open company: "B" when no company is open, its books are not double
// entry or no method is set.
QString GetMetodaSkladu();
// The stock module of the open company; null when it is not there.
TdmS *StockModule();
