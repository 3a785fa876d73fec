#pragma once

struct TrppInfo;

// The reports over the price list: every card (3000), the cards in stock (3002), the cards below their
// minimum plus the reserved quantity (3003), and the stock cards with their movements of the period as
// the detail "dsAuxDetail" (3001 by date and document, 3004 by movement type).
enum class TPriceListReport
{
    All,            // 3000
    Cards,          // 3001
    InStock,        // 3002
    BelowMinimum,   // 3003
    CardsByType     // 3004
};

bool PreparePriceList(TrppInfo &info, TPriceListReport kind);

void RegisterPriceListReports();
