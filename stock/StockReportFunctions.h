#pragma once

#include "platform/sys/Registry.h"

class TdmS;

// What the stock report functions read of the running program: the open company's stock module (null
// while none is open), filled where the program registers its report functions.
struct TStockReportSources
{
    static TSlot<TdmS *()> Module;
};

// Registers the report functions of the stock and order templates: the names behind stock codes, the
// stock parameters' prices without VAT, an order line's total and a card's total stock. The look-ups
// read the open company's stock module.
void RegisterStockReportFunctions();
