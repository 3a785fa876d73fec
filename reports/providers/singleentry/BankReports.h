#pragma once

struct TrppInfo;

// The reports of bank statements (report types 2100 to 2140).

// The statements with their series (2100, 2102), by series and date.
bool PrepareBankStatementList(TrppInfo &info);
// The bank book (2103): the statements of the period with, from its first day on, a carried-forward row
// "převod" per series and currency with the credits and debits before it.
bool PrepareBankBook(TrppInfo &info);
// The statement lines with their statement, partner and series in the window's order; the journal lines
// of each line as the detail "dsAuxDetail" (2104, 2105, 2106).
bool PrepareBankStatementLines(TrppInfo &info);
// The statement lines with the series of the document each pays (2140).
bool PrepareBankLinesBySourceSeries(TrppInfo &info);
// The development (2101): receipts ("BankaVyvojPG") and payments ("BankaVyvojVG") per statement date,
// without the columns of type X in a single-entry company and without the opening balance.
bool PrepareBankDevelopment(TrppInfo &info);

void RegisterBankReports();
