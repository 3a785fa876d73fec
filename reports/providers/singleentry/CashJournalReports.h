#pragma once

#include "ledger/PenDenTable.h"

struct TrppInfo;

// The reports of the cash journal of single-entry books.

// The cash journal in the layout over the report's period or records, the closing operations after the
// journal lines: by date (2401 standard, 2410 wide, 2414 simplified) or by series and number (2416).
// Every line of the company is spread first; the journal window's series does not restrict it.
bool PrepareCashJournal(TrppInfo &info, TPenDenLayout layout, bool bySeries);

// The money summary (2415) of the simplified journal over the report's period: the cash row, the bank
// row, the profit row (income and expense by column type), then one row per journal column with its
// name: Sloupec, NazevSloupce, Prijem, Vydaj.
bool PrepareMoneySummary(TrppInfo &info);

// The journal lines with their series, posting kind, column and partner names, in an order; the journal
// window's series restricts them.
enum class TJournalOrder
{
    ByDate,          // date and document (2402)
    ByColumn,        // column, kind, date and document (2411)
    ByColumnKindDate // column, kind and date (2405)
};
bool PrepareJournalList(TrppInfo &info, TJournalOrder order);

// The journal lines whose document is in no cash desk, bank statement line or internal document (nor,
// in double-entry books, a receivable or payable) (2421).
bool PrepareJournalWithoutDocument(TrppInfo &info);

void RegisterCashJournalReports();
