#pragma once

struct TrppInfo;

// The reports over orders: the order headers, all in the order list's order (3104) or by series, date
// and number (3100), and by state (3102 not fulfilled, 3101 fulfilled, 3103 partly fulfilled); the order
// items, all by warehouse and item (3110) and by their own state (3112, 3111, 3113); the quantities
// ordered per warehouse, item, text and unit (3106).
enum class TOrderReport
{
    WindowOrder,  // 3104
    All,          // 3100
    NotFulfilled, // 3102
    Fulfilled,    // 3101
    Partly,       // 3103
    Items,        // 3110
    ItemsNotFulfilled, // 3112
    ItemsFulfilled,    // 3111
    ItemsPartly,       // 3113
    QuantitiesPerItem  // 3106
};

bool PrepareOrderReport(TrppInfo &info, TOrderReport kind);

void RegisterOrderReports();
