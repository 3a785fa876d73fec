#pragma once

#include <QString>

#include <optional>

class TDataSet;
class TdmM;

// The holiday days a compensation item carries into its employee's holiday account of its year: days of
// holiday taken (type "D") and paid out (type "P").
struct TNahrDays
{
    QString Prac;
    int Rok = 0;
    double Vybrana = 0;
    double Proplacena = 0;
};

// The days of the current compensation item as it stands now.
TNahrDays NahrDaysOf(const TDataSet &nahr);

// Moves the holiday account from a compensation item's days Before (none for a new item) to its days
// After (none for a deleted one) inside the unit of work the caller opened: the days come off the account
// of the old employee and year and onto that of the new, whose missing account is created with the
// entitlement of 20 days. A missing account of the old employee and year that has days to give back
// throws "Neexistuje nadřízený záznam - …" when MissingIsError, else it is passed over.
void MoveHolidayAccount(TdmM &dm, const std::optional<TNahrDays> &before, const std::optional<TNahrDays> &after,
                        bool missingIsError = true);

// Gives back the holiday days of every compensation of the wage, which is being deleted with its items.
void ReturnWageHolidays(TdmM &dm, int klicMzdy);
