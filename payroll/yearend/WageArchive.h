#pragma once

#include <QDate>

class TdmM;

// The payroll step of the data closing on day D (the last day of the closed period), inside the unit of
// work the closing opened for the step: the absences of the wages of the year up to D are copied into the
// employees' absence history, the history ending a year before D or earlier goes, every wage of a period
// up to D moves into the wage archive (its totals kept, its items gone), and the archive keeps the twelve
// months up to D. The wages after D stay.
void ArchiveWagesAtYearEnd(TdmM &dm, const QDate &d);
