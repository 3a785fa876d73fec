#pragma once

#include "exchange/bank/PaymentOrderData.h"

#include <QDateTime>

#include <functional>

class TfmCPrevPrik;

// What the export asks of the world outside the window: the clock, the numbers a format asks for, and
// the start of the bank's communication program. The program passes the real ones; a test its own.
struct THBExportServices
{
    std::function<QDateTime()> Now;
    THBAskNumber AskNumber;
    std::function<bool(const QString &program)> StartProgram;
};
THBExportServices DefaultHBExportServices();

// Writes the window's current payment order into a file in the homebanking format of the own account it
// is paid from, through the save dialog, and offers to start the bank's communication program. Reports
// everything to the user itself; the order is not changed.
void ExportHomebanking(TfmCPrevPrik &form, const THBExportServices &services);
