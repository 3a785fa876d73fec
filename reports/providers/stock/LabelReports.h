#pragma once

struct TrppInfo;

// Labels on sheets of sticky labels, a partly used first sheet reused: before preparing, the number of
// positions to leave empty at its start is asked (0 to 24; not when designing), and as many blank labels
// come before the records. Address labels of the issued invoices with the customer's address (2810), with
// the whole invoice header (2811) or with the consignee's address (2812), and labels of the price list
// (3005).
enum class TLabelReport
{
    Customer,  // 2810
    Invoice,   // 2811
    Consignee, // 2812
    PriceList  // 3005
};

bool PrepareLabels(TrppInfo &info, TLabelReport kind);

void RegisterLabelReports();
