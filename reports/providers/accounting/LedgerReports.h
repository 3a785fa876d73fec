#pragma once

struct TrppInfo;

// The general ledger (report type 2431): the synthetic accounts with an opening balance or a turnover
// in the period (without the accounts of type O) and, under each, the posting sides of its accounts in
// date order; postings of the opening-balance kind and postings before the period are not listed.
bool PrepareGeneralLedger(TrppInfo &info);

// The account balances (2435 without the accounts of type O, 2438 only those): the synthetic accounts
// with an opening balance or a turnover in the period.
bool PrepareAccountBalances(TrppInfo &info, bool otherAccounts);

// The control totals of the journal (2436): debit and credit totals of every line, of the balance-sheet
// accounts and of the profit-and-loss accounts, in one row.
bool PrepareJournalTotals(TrppInfo &info);

void RegisterLedgerReports();
