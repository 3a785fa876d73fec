#pragma once

#include "office/incometax/IncomeTaxTexts.h"

#include <QDate>

#include <optional>

class TdmC;
class TdmL;
struct TMainSettings;

// The income-tax return of the open company, prefilled from its settings, the tax adviser of the program
// settings and its books, and handed to the form-filling program as a new form.

// The company's values, its settings, main bank account, the adviser and the legal rates of 1 January of
// the year.
TIncomeTaxSources ReadIncomeTaxSources(TdmL &dm, const TMainSettings &settings, int year);

// The rows R0 and R10 of the statement "DP5" as it was last computed; none when it has no such rows.
std::optional<TDp5Values> ReadDp5Values(TdmL &dm);

// The cash-journal sums of the period from a new cash-journal work table. The asset values are not among
// them: the single-entry statement of assets is not there yet.
TCashJournalSums SumCashJournal(TdmC &dm, const QDate &from, const QDate &to);

// The menu's command: asks what the return needs (the period of the statement or of the cash journal),
// builds the text and hands it over. Nothing happens without an open company; a step that was cancelled
// or failed only leaves its lines out.
void GenerateIncomeTaxReturn();
