#pragma once

class TdmM;

// The calculated fields of the employee card and its child lists, of the code lists and of the wage's
// item lists (the wage's own are the calculation's): names of the codes, the captions and units of the
// component kinds, the holiday balance, the item amounts and the absence's sickness benefit.
void BindPayrollCalcFields(TdmM &dm);
