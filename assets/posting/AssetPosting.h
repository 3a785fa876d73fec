#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TdmJ;
struct TLeasingRow;
struct TSplatkaRow;

// Posting the asset events of a period: every placement, technical improvement, accounting depreciation
// and disposal of a long-term asset, every placement, write-off and disposal of a small asset, every
// leasing instalment with its advance settlement and every tax cost of a leased asset not posted yet
// becomes one internal document, made and posted by the accounting module's creator; its designation
// written back into the event's row marks the event posted, so that no later run offers it again. Each
// document with its mark (and the totals of its asset) is one unit of work. The rows of the period are
// read by bound queries; the asset windows keep their records, links, filters and indexes.

// One run: the period (both days included), the protocol and the counters every pass adds to. Step
// (may be empty) is called after each event, so that a window stays responsive.
struct TAssetPostingRun
{
    QDate From, To;
    QStringList Protocol;
    int Total = 0;  // events found
    int Posted = 0; // documents made
    int Errors = 0; // documents refused
    std::function<void()> Step;
};

// Why a run over the period with the series Rada may not start, asked before anything is written: a
// period that is not two valid dates, a series of another agenda than the internal documents in a
// double-entry company, a record being typed in an asset window or in the internal documents. Empty when
// it may run.
QString AssetPostingRefusal(TdmJ &dm, const QString &rada, const QDate &from, const QDate &to);

// The passes of the long-term assets (placement, technical improvement, accounting depreciation, disposal)
// and of the small assets (placement, write-off, disposal). False when an event failed; its row keeps
// its empty mark and the next run offers it again.
bool ZauctovatMajetek(TdmJ &dm, const QString &rada, TAssetPostingRun &run);
bool ZauctovatDrobMaj(TdmJ &dm, const QString &rada, TAssetPostingRun &run);
// The leasing instalments (each with the settlement of its advance, unless that is posted already) and
// the tax costs of the leased assets; the instalment totals of the leased asset follow in each unit.
bool ZauctovatLeasing(TdmJ &dm, const QString &rada, TAssetPostingRun &run);

// The run over all passes with its protocol: the heading, one line per document made or refused, an empty
// line after each kind once anything was found, and the counters. Refused (by AssetPostingRefusal of the
// first series) with an exception, nothing written. False when an event failed. A failure of the database
// ends the run with an exception; the events posted before it stay posted, each with its mark.
bool RunZauctovaniMajetku(TdmJ &dm, const QString &radaMajetek, const QString &radaDrobMaj,
                          const QString &radaLeasing, TAssetPostingRun &run);

// The instalments dated in the period whose marker column (DokladUct for the posting, DokladPZ for the
// transfer) is empty, each with its leased asset, in the order of the leased assets and their instalments.
// An instalment whose leased asset is missing is not read.
std::vector<std::pair<TSplatkaRow, TLeasingRow>> ReadLeasingInstalments(TdmJ &dm, const QDate &from, const QDate &to,
                                                                        const char *markerColumn);
