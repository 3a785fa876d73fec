#pragma once

class TdmM;
class TUdrzbaItem;
class TWageCalcInputs;
class TWageItemAmounts;

// The payroll steps of a company's data maintenance, each a check pass of the item and one unit of work,
// so that a stop, a failure or a killed program leaves the wages and the holiday accounts as before the
// step or as after it: every wage's totals recounted from its items, with its period date and the
// employee's name from the card; then every holiday account's days taken and paid out recounted from
// the compensations of the wages, a missing account created with the entitlement of 20 days. A reset
// of the accounts that fails is reported in the protocol. The steps are framed by the initialisation of
// the tables (their key generators and the one row of processing parameters) and the end of the
// payroll maintenance. When the maintenance asks for record checks, every code list, employee card and
// wage is checked with its detail rows, each line labelled by its record (a detail's by its master's
// label, its number among the master's rows and its table's caption); warnings and errors go to the
// protocol.
void RunPayrollUpkeep(TdmM &dm, TUdrzbaItem &item, const TWageItemAmounts &amounts, const TWageCalcInputs *calc);
