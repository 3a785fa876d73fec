#pragma once

struct TrppInfo;

// The reports over stock operations: the headers in the operation list's order (3300), and the
// operations by series, date and number with their items and the items' price-list cards as the detail
// "dsAuxDetail" (3301).
bool PrepareStockOperations(TrppInfo &info, bool withItems);

void RegisterStockOperationReports();
