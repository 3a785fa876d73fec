#pragma once

struct TrppInfo;

// The overviews of the cash journal and of the documents behind it.

// The book of documents (2403): cash vouchers, internal documents and bank lines (in double-entry books
// also the receivables and payables under their own designation) in one list by designation, each with
// its series and partner name; within the journal window's series and the report's period or records.
bool PrepareDocumentBook(TrppInfo &info);
// The journal lines of income and expense by date (2406), without the opening-balance kind and, in
// single-entry books, without the columns of type X.
bool PrepareIncomeExpenseList(TrppInfo &info);
// Income and expense summed per month (2407: MesRok, CelkemPrijem, CelkemVydej; 2409 the month's first
// day DenMesRok too, under the fixed name of the development's query), the months in calendar order.
bool PrepareMonthlyTotals(TrppInfo &info, bool withFirstDay);
// Income and expense summed per day, as two data sets under the fixed names of the development (2408).
bool PrepareDailyTotals(TrppInfo &info);

void RegisterJournalOverviews();
