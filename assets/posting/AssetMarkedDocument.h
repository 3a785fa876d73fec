#pragma once

#include "ledger/ZAgendChecks.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class TdmC;
class TdmJ;
class TdmL;
class TFTable;

// How the posting and the transfer of the asset module write an event's document: the document made by the
// accounting module's creator and its designation written back into the event's row are one unit of work,
// with the totals of the row's asset rebuilt inside it. Either both are stored or neither, also when the
// process is killed between them.

// Written back into the event's row: its primary key, the condition (constant SQL over the row's own
// columns) that holds while the event is not posted, the column that takes the new designation and the
// other columns written with it.
struct TAssetMark
{
    TFTable *Table = nullptr;
    std::vector<std::pair<const char *, QVariant>> Key;
    const char *Unposted = nullptr;
    const char *DokladColumn = nullptr;
    std::vector<std::pair<const char *, QVariant>> Values;
};

// What became of an event's document.
struct TAssetMarkedDocument
{
    enum TState
    {
        Made,    // stored with its mark; Doklad is its designation
        Refused, // nothing stored; Zprava is why (the creator's reason, the row held by another user)
        Gone,    // nothing stored: another station posted the event meanwhile
    };
    TState State = Refused;
    QString Doklad, Zprava;
};

// Opens the unit, looks whether the event is still unposted (else Gone), holds the row under this station's
// record lock (a row another user holds is Refused with the lock's message), makes the document by Create,
// writes the designation and Values with the user's stamp into the row only while it is unposted, runs
// Recount and commits. A refusal of Create or a row posted meanwhile undoes the unit, the document with it.
// A failure of the database (a write or the commit) undoes the unit as well and is passed on.
TAssetMarkedDocument MakeMarkedDocument(TdmJ &dm, const TAssetMark &mark,
                                        const std::function<TVytvorenyDoklad()> &create,
                                        const std::function<void()> &recount);

// The accounting and ledger modules of the asset module's company; throws with the reason when the company
// has none.
TdmC &AssetAccounting(TdmJ &dm);
TdmL &AssetLedger(TdmJ &dm);

// The asset tables of this program holding a record being typed: the message that refuses a run, empty
// when none does. A run writes their rows and must not take a record a window has begun to change.
QString AssetTablesInEdit(TdmJ &dm);
