#pragma once

class TdmM;

// The planning calendar of a year from the program calendar: each month the year lacks gets its calendar
// days, its working days and the holidays that fall on a working weekday (not counted as working days).
// Months already there stay as they are; the new months are stored together or not at all. The number
// of months added.
int FillPlanKal(TdmM &dm, int year);
