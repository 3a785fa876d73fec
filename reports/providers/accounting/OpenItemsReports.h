#pragma once

struct TrppInfo;

// The open or settled items of the subledger over the period the balances dialog confirms: by account
// (10400) and by firm across accounts (10401). The report's data source names which: "SldNU" and "SldNUS"
// list the open items by account, "SldNF" and "SldNFS" by firm, any other name the settled ones.
bool PrepareOpenItemsByAccount(TrppInfo &info);
bool PrepareOpenItemsByFirm(TrppInfo &info);

void RegisterOpenItemsReports();
