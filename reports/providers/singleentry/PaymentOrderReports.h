#pragma once

struct TrppInfo;

// The payment orders with their series (report types 2300, 2301): by series and number (2300) or in the
// window's order (2301); their items are the detail "dsAuxDetail", so that an order prints whole.
bool PreparePaymentOrders(TrppInfo &info, int reportType);

void RegisterPaymentOrderReports();
