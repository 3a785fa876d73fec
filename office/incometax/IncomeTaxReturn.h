#pragma once

#include "office/incometax/IncomeTaxTexts.h"

#include <QDate>

#include <optional>

class TdmC;
class TdmL;

// The tax adviser the program settings name, as the return prints them.
struct TDanovyPoradce
{
    QString DKEvCislo, DKJmeno, DKPrijmeni, DKTitul, DKObec, DKUlice, DKCisloPop, DKPSC, DKTelefon;
};

// The income-tax return of the open company, prefilled from its settings, the tax adviser of the program
// settings and its books, and handed to the form-filling program as a new form.

// The company's values, its settings, main bank account, the adviser and the legal rates of 1 January of
// the year.
TIncomeTaxSources ReadIncomeTaxSources(TdmL &dm, const TDanovyPoradce &settings, int year);

// The rows R0 and R10 of the statement "DP5" as it was last computed; none when it has no such rows.
std::optional<TDp5Values> ReadDp5Values(TdmL &dm);

// The cash-journal sums of the period from a new cash-journal work table. The asset values are not among
// them: the single-entry statement of assets is not there yet.
TCashJournalSums SumCashJournal(TdmC &dm, const QDate &from, const QDate &to);
