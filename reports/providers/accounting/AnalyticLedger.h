#pragma once

struct TrppInfo;

// The ledger of analytic accounts (report type 2432): every account with an opening balance or a
// turnover in the period, without the accounts of type O, and under each its journal lines of the
// period, the opening-balance postings apart from the ordinary ones. With the source name "AnEvid" the
// accounts follow their numbers within the synthetic account, otherwise their analytic parts.
bool PrepareAnalyticLedger(TrppInfo &info);

void RegisterAnalyticLedger();
