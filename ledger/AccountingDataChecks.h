#pragma once

class TdmC;
class TUdrzbaItem;

// The record checks of the accounting documents over all their records, as steps of the company's data
// maintenance. Each step runs, on every record of its table in table order, the checks a save in the
// agenda's window runs, and writes every error and warning into the item's pass after the record's
// designation ("PD0001: …"; an item of a document as "PD0001(2): …", its place within the document).
// The steps only read: the tables' cursors and links stand as they stood afterwards. A stop asked through
// the item ends the step at the next record; an error raised by a check ends the step, as a critical
// error naming the record it came from.
void CheckPokladnaData(TdmC &dm, TUdrzbaItem &item);
void CheckBankaData(TdmC &dm, TUdrzbaItem &item);
void CheckIntDoklData(TdmC &dm, TUdrzbaItem &item);
void CheckPrevPrikData(TdmC &dm, TUdrzbaItem &item);
// Receivables and payables of invoices are left to the invoices: their check passes them.
void CheckPZData(TdmC &dm, TUdrzbaItem &item);
// The journal's warnings judge only a line being changed, so this step reports its errors.
void CheckDenikData(TdmC &dm, TUdrzbaItem &item);
