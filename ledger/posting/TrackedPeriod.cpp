/*
 * Stores a new tracked period and recomputes the turnovers under it, between BeginUdrzba and
 * EndUdrzba.
 */
#include "ledger/posting/TrackedPeriod.h"

#include "ledger/FieldValues.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingSettings.h"
#include "platform/db/TDatabase.h"

bool SetSledovaneObdobi(TDatabase &db, TPostingSettings &settings, const QDate &from, const QDate &to)
{
    // Work goes on in a copy, so an exception or a refused start leaves the caller's settings with
    // the old period.
    TPostingSettings changed = settings;
    changed.SledovaneOd = from;
    changed.SledovaneDo = to;
    TUdrzbaTotals udrzba(db, changed);
    if (!udrzba.BeginUdrzba())
        return false;
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET SledovaneObdobiOd = ?, SledovaneObdobiDo = ?"),
               {from, to});
    udrzba.PrepocetObratu();
    udrzba.EndUdrzba(true);
    settings = changed;
    return true;
}
