#pragma once

struct TrppInfo;

// The journal (report type 2430): every journal line once for each of its accounts, the account's type
// and name from the balances of the period the user confirms, with the debit or the credit amount;
// restricted by the record range, the period and the series chosen in the journal window, ordered by
// date and document (first by cost centre, activity or job for the sources "UcDenS", "UcDenV", "UcDenZ").
bool PrepareJournal(TrppInfo &info);

// The journal with both accounts on one line (2433): one row per journal line with the types of both
// accounts; grouped as the journal for the sources "UcDenUS", "UcDenUV", "UcDenUZ".
bool PrepareTwoSidedJournal(TrppInfo &info);

// The journal by accounts (2434): the sides of the lines in account order, each with the first day of its
// month; printed from the chart of accounts for the current account, only the lines of that account are
// read. Grouped for the sources "UDSDleUc", "UDVDleUc", "UDZDleUc".
bool PrepareJournalByAccounts(TrppInfo &info);

void RegisterJournalReports();
