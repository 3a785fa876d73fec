#pragma once

#include "ledger/vat/SkZazPv.h"
#include "ledger/vat/VatPeriod.h"
#include "ledger/vat/VatReturnLines.h"
#include "ledger/vat/ZazPvDPH.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TdmL;
class TFTable;

// The steps of computing the VAT return of a period, in their order.
enum class TVatReturnStep
{
    Collecting, // the VAT records of every agenda into the work table
    Summing,    // the work table's rows into the return's lines
    Counting,   // the rows of each record-keeping group
    SalesList   // the EC sales list
};

// What the computation tells while it runs; each answer false (Summing: true) stops it.
struct TVatReturnProgress
{
    std::function<void(TVatReturnStep)> StepStarted;
    TZazPvProgress Collecting;
    std::function<bool()> SummingStop;      // asked between rows: true to stop
    std::function<bool(int done)> Counting; // groups counted so far
};

// The computed return: the layout's record-keeping groups with their counts, the return's lines, the sheets
// of the EC sales list and the closed work table they were read from.
struct TVatReturnComputation
{
    QString Verze;
    TSkZazPvList Groups;
    TVatReturnLines Lines;
    std::vector<TSouhrnneHlaseniList> Hlaseni;
    std::unique_ptr<TFTable> Work; // null when it could not be made
};

// Computes the return of the period for the open company of Dm into Result, its layout by the period's
// start, the company's Slovak VAT rule from its VAT settings: every step in turn, each in full. False when
// the work table could not be made (after a message) or the progress stopped it: the later steps are then
// not run, Result keeps what the finished ones gave. A failure throws with Result as far as it got.
// The work table lies in Folder (by default the run's work folder).
bool ComputeVatReturn(TdmL &dm, const TVatPeriod &period, const QDate &today, TVatReturnComputation &result,
                      const TVatReturnProgress &progress = {}, const QString &folder = {});
