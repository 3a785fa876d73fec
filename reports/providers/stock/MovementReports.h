#pragma once

struct TrppInfo;

// The reports over the stock movements: the movements of the period by warehouse in seven orders
// (3200–3206, 3204 and 3205 without the transfers between warehouses), their stock value summed by
// account pair (3210) and by document and account pair (3211), and the inventory list of the stock
// state at the period's end date (3220).
bool PrepareMovementList(TrppInfo &info, int reportType);
bool PrepareMovementValues(TrppInfo &info, bool byDocument);
bool PrepareInventoryList(TrppInfo &info);

void RegisterMovementReports();
