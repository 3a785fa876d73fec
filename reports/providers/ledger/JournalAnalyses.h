#pragma once

struct TrppInfo;

// The analyses of the journal along one code list (cost centres, activities, jobs, partners, posting
// kinds): sums by column type, the lines, sums by day or by column, income against expense and totals,
// with or without VAT, over the date of the accounting event.

// Prepares the analysis of report type `id`; false for a type that is no analysis.
bool PrepareJournalAnalysis(TrppInfo &info, int id);

void RegisterJournalAnalyses();
