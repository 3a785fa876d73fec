/*
 * Answers questions about many companies at once: which ones a station sees, which ids exist and
 * whether a backup is due. Visibility comes from the station table, while the SitovaData flag
 * separates network companies from local ones. GetFirmaIds builds on GetFirmaList, so equal
 * arguments select the same companies in both.
 */
#include "data/company/TdbFirmy.h"

#include "data/bo/TIdList.h"
#include "data/company/BackupDue.h"
#include "data/company/FirmaColumns.h"
#include "data/company/TDbFirma.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

QList<TFirmaListEntry> TdbFirmy::GetFirmaList(bool includeLocal, bool includeAttached, bool includeOther,
                                              const QString &stationId)
{
    const QString stanice = SqlTableIn(Database(), GetDatabaseFolder(), TDbFirma::GetStaniceTableName());
    // EXISTS yields one row per company however many stations are linked to it, where a join could
    // drop or repeat companies.
    TSqlStatement st(Database(),
                     QStringLiteral("SELECT f.\"Id\", f.\"Oznaceni\", f.\"SitovaData\", EXISTS(SELECT 1 FROM %2 s "
                                    "WHERE s.\"FirmaId\"=f.\"Id\" AND s.\"StaniceId\"=?) FROM %1 f ORDER BY f.\"Id\"")
                         .arg(SqlTable(), stanice));
    // Cut to the width at which WriteFirma stores station ids; a longer id would otherwise match
    // nothing.
    st.bind(1, stationId.left(38));
    QList<TFirmaListEntry> local, attached, other;
    while (st.step()) {
        const TFirmaListEntry entry{st.column(1).toString(), int(st.columnInt64(0))};
        const bool sitova = st.columnInt64(2) != 0;
        const bool seen = st.columnInt64(3) != 0;
        // With network companies 2 (seen) and 3 (not seen) and local companies 4 (seen) and 5 (not
        // seen), asking for all groups gives 3, 2, 4. Company 5 enters no group.
        if (sitova)
            (seen ? attached : other) << entry;
        else if (seen)
            local << entry;
    }
    QList<TFirmaListEntry> result;
    if (includeOther)
        result << other;
    if (includeAttached)
        result << attached;
    if (includeLocal)
        result << local;
    return result;
}

QList<int> TdbFirmy::GetAllIds()
{
    TSqlStatement st(Database(), QStringLiteral("SELECT \"Id\" FROM %1 ORDER BY \"Id\"").arg(SqlTable()));
    QList<int> ids;
    while (st.step())
        ids << int(st.columnInt64(0));
    return ids;
}

std::unique_ptr<TIdList> TdbFirmy::GetFirmaIds(bool includeLocal, bool includeAttached, bool includeOther,
                                               const QString &stationId)
{
    auto ids = std::make_unique<TIdList>();
    for (const TFirmaListEntry &entry : GetFirmaList(includeLocal, includeAttached, includeOther, stationId))
        ids->Add(entry.Id);
    return ids;
}

bool TdbFirmy::IsAnyBackupDue(const TIdList &ids, int intervalDays)
{
    TSqlStatement st(Database(),
                     QStringLiteral("SELECT \"KdyZaloha\", \"KdyPouziti\" FROM %1 WHERE \"Id\"=?").arg(SqlTable()));
    for (const int id : ids.Ids()) {
        st.bind(1, id);
        // Both times are read while the row is current, before the reset. An id without a row
        // stops at step and counts as not due.
        const bool due = st.step() && IsBackupDueAt(FirmaTimeFromStorage(st.column(0)),
                                                    FirmaTimeFromStorage(st.column(1)), intervalDays);
        // One statement serves all ids, so it is reset before the next id is bound.
        st.reset();
        if (due)
            return true;
    }
    return false;
}
