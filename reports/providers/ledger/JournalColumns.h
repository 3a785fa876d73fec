#pragma once

struct TrppInfo;

// The journal analysed by its columns, whose list holds a budget per column, over the date of the
// accounting event: the lines by column with the budgets (10100, 10105), income against expense per
// column (10101), one chosen column by posting kind (10102), the columns by day (10103) and the daily
// development of income and expense (10104). A VAT payer's amounts are net of VAT (with the VAT beside
// them by day); its VAT stands under the columns "18" (on income) and "25" (on expense).

// Prepares report type `id`; false for a type that is none of these.
bool PrepareJournalColumns(TrppInfo &info, int id);

void RegisterJournalColumns();
