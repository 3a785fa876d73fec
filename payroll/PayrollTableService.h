#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class TDatabase;
class TdmM;
class TFTable;

// The changes that keep the payroll tables consistent with one another: an employee code carried into
// every table that stores it, a wage's employee and year carried into its compensations, wages locked and
// unlocked, and an employee's child rows removed with the card. Each runs in one unit of work (joining
// the save that caused it): it is done everywhere or nowhere. A refusal shows a Czech message naming
// what could not be changed and throws EAbort, with nothing changed.

// The statements of one change in one unit of work (joining the caller's when one is open); a failure
// undoes them all and refuses with the message and the engine's reason (EAbort). The tables shown are
// read again after the change.
void RunPayrollChange(TdmM &dm, const QString &refusal, const std::function<void(TDatabase &)> &work,
                      const std::vector<TFTable *> &shown);

void CascadePracChange(TdmM &dm, const QString &oldPrac, const QString &newPrac);
void CascadeMzdaKeyToNahr(TdmM &dm, int klicMzdy, int rok, const QString &prac);
void SetMzdaUkonceno(TdmM &dm, int klic, bool ukonceno);
// Locks every wage whose period starts on or before the date.
void LockMzdyToDate(TdmM &dm, const QDate &date);
// Unlocks every wage whose period starts on or after the date.
void UnlockMzdyFromDate(TdmM &dm, const QDate &date);
// Removes the rows of the employee's eight child tables.
void DeleteZamestChildren(TdmM &dm, const QString &prac);

// Whether an unfinished absence of the employee's wages ends on the last day of the date's month.
bool HasOpenNeodprAt(TdmM &dm, const QString &prac, const QDate &date);

// Entering a wage of a period after the processing parameters' period warns when the averages of that
// period are not computed yet: the sickness-benefit averages (not for a small organisation), and at the
// start of a quarter the average earnings. Periods outside 1990 to 2040 or months outside 1 to 12 give no
// warning. True when the warning was shown; the entry goes on either way.
bool WarnPrumNemMissing(TdmM &dm, int rok, int mesic);
bool WarnPrumVydMissing(TdmM &dm, int rok, int mesic);
