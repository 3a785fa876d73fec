#pragma once

struct TrppInfo;

// The statements that list accounts straight from the balances of the period.

// The balance sheet by accounts (report type 10200): the active and passive accounts with a figure, each
// with the type of its synthetic account; the source "RozvrhRozvahaPS" lists the opening balance sheet,
// computed from the opening-balance postings only.
bool PrepareBalanceSheetByAccounts(TrppInfo &info);

// The profit and loss account by accounts (10201, 10202): the cost and revenue accounts with a figure; the
// source "RozvrhVysl" takes the balances of the whole journal, whatever the record range.
bool PrepareProfitAndLossByAccounts(TrppInfo &info);

// The same restricted to the tax-relevant accounts (10204, `taxRelevant`) or to the others (10205): the
// analytic accounts of the other kind are zero and every synthetic account with analytic accounts holds
// the sums of its analytic accounts of the kind.
bool PrepareProfitAndLossByTaxKind(TrppInfo &info, bool taxRelevant);

// The closing and opening entries (2437) from the journal of the closing operations: the source "UZZavU"
// those on the closing balance-sheet account or the profit-and-loss account, "UZOtevU" those on the
// opening balance-sheet account, any other all of them; in their order.
bool PrepareClosingEntries(TrppInfo &info);

void RegisterAccountReports();
