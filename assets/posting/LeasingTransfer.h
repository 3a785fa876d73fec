#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class TdmJ;

// The transfer of leasing instalments to the payables: every instalment dated in the period that has not
// been transferred yet becomes one payable of the receivables and payables (not posted), dated and due the
// given days before the instalment. Its designation written back into the instalment marks it
// transferred; the payable, the mark and the instalment totals of its leased asset are one unit of work.

struct TLeasingTransfer
{
    QDate From, To;
    int Dny = 0; // how many days before the instalment the payable is due
    QStringList Protocol;
    int Total = 0;       // instalments found
    int Transferred = 0; // payables made
    int Errors = 0;      // payables refused
    std::function<void()> Step; // after each instalment (may be empty)
};

// Why a transfer into the series Rada may not start, asked before anything is written: a period that is
// not two valid dates, a series of another agenda than the receivables and payables in a double-entry
// company, a record being typed in an asset window or in the receivables and payables. Empty when it may run.
QString LeasingTransferRefusal(TdmJ &dm, const QString &rada, const QDate &from, const QDate &to);

// The transfer with its protocol: the heading, one line per payable made or refused, the counters.
// Refused (LeasingTransferRefusal) with an exception, nothing written. False when an instalment failed; it
// stays untransferred. A failure of the database ends the transfer with an exception; the instalments
// transferred before it stay transferred.
bool PrenestSplatkyDoPZ(TdmJ &dm, const QString &rada, TLeasingTransfer &run);
