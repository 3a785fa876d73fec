#pragma once

#include "lib/util/SqlText.h"

#include <QString>

class TdmS;
struct TrppInfo;

// The steps the providers of the stock, order and stock-operation reports share.

// The stock module of the run's company; without one the report stops with the Czech error.
TdmS &StockReportModule(const TrppInfo &info);

// The window whose warehouse navigator a report follows.
enum class TWarehouseWindow
{
    PriceList, // the price list
    Movements  // the list of stock movements
};

// The warehouse chosen in the navigator of the run's open window: the condition on Sklad (none without
// the window or at the navigator's root), and the line "Sklad …" naming it added to the selection text.
TSqlText WarehouseCondition(TrppInfo &info, TWarehouseWindow window);
