#pragma once

struct TrppInfo;

// The journal (report type 2430): every journal line once for each of its accounts, the account's type
// and name from the balances of the period the user confirms, with the debit or the credit amount;
// restricted by the record range, the period and the series chosen in the journal window, ordered by
// date and document (first by cost centre, activity or job for the sources "UcDenS", "UcDenV", "UcDenZ").
bool PrepareJournal(TrppInfo &info);

void RegisterJournalReports();
