#pragma once

class TdmM;
class TUdrzbaItem;
class TWageItemAmounts;

// The payroll steps of a company's data maintenance, each a check pass of the item and one unit of work,
// so that a stop, a failure or a killed program leaves the wages and the holiday accounts as before the
// step or as after it: every wage's totals recounted from its items, with its period date and the
// employee's name from the card; then every holiday account's days taken and paid out recounted from
// the compensations of the wages, a missing account created with the entitlement of 20 days. A reset
// of the accounts that fails is reported in the protocol.
void RunPayrollUpkeep(TdmM &dm, TUdrzbaItem &item, const TWageItemAmounts &amounts);
