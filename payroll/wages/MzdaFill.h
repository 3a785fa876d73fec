#pragma once

#include <QString>

class TdmM;
class TWageItemAmounts;

// A new monthly wage filled from its employee: the card's wage values, and items made from the employee's
// standing deductions, non-taxable parts and wage components. Each refill of items is one unit of work:
// the wage's earlier rows of the tables it refills go and the new ones come together, or nothing changes
// (the refusal names the wage's employee and period and throws EAbort). The wage itself, being inserted or
// edited in the payroll module's wage table, takes the totals of its stored items afterwards; it is not
// stored here.

// The card's tariffs, insurer, category, tax values, declaration, cost centre, activity and order into
// the wage; its advance and its amount sent to the bank only when above 0 (the bank amount only when the
// card sends the wage to the bank). A missing card gives zeros, empty texts and false.
void FillMzdaFromZamest(TdmM &dm, const QString &prac);

// Every item of the wage replaced by the employee's standing items of the period, the holiday days of its
// earlier compensations given back; then the wage's totals. Nothing for an empty code, year or month.
void FillMzdaDetails(TdmM &dm, const QString &prac, int rok, int mesic, int klicMzdy, const TWageItemAmounts &amounts);

// The wage's deductions made again from the standing deductions valid on the period's first day.
void RefillSrazky(TdmM &dm, const QString &prac, int rok, int mesic, int klicMzdy, const TWageItemAmounts &amounts);

// The wage's non-taxable parts made again from the employee's standing ones of the year.
void RefillNezdC(TdmM &dm, const QString &prac, int rok, int klicMzdy, const TWageItemAmounts &amounts);

// Every compensation of the wage moved to the wage's employee and year, its holiday days moving with it
// from the account of its former employee and year to the new one (missing accounts are made). Runs in
// the caller's unit when one is open.
void SyncNahrRok(TdmM &dm, int klicMzdy, const QString &prac, int rok);

// Every item of the wage removed, the holiday days of its compensations given back, in one unit of work
// (joining the caller's when one is open): a new wage cancelled, a wage deleted.
void DeleteMzdaItems(TdmM &dm, int klicMzdy);
