#include "app/settings/SessionList.h"

#include "data/PrgParam.h"
#include "data/session/TBoSession.h"
#include "data/session/TBoSeznamSession.h"
#include "data/session/TDbSession.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TLockManager.h"

#include <QLocale>

QVector<TSessionEntry> ReadOpenSessions()
{
    TBoSeznamSession &list = PrgParam().Sessions();
    list.FillOpen();
    list.LoadAndSort();
    QVector<TSessionEntry> entries;
    for (int i = 0; i < list.Count(); ++i) {
        const TBoSession &session = list.Items(i);
        const TSessionRow &row = session.Row();
        entries.append({session.Id(), row.IDUser, TBoSeznamSession::GetSessionUserName(session), row.IDStanice,
                        row.MyPCName, row.CasPrihlaseni});
    }
    list.Clear();
    return entries;
}

QVector<TStationGroup> GroupByStation(const QVector<TSessionEntry> &sorted)
{
    QVector<TStationGroup> groups;
    for (const TSessionEntry &session : sorted) {
        if (groups.isEmpty() || groups.last().StationId != session.StationId)
            groups.append({session.StationId, session.PcName, {}});
        groups.last().Sessions.append(session);
    }
    return groups;
}

QString SessionCaption(const TSessionEntry &session)
{
    return session.UserName + QStringLiteral(", ") +
           QLocale(QLocale::Czech, QLocale::CzechRepublic).toString(session.Login, QStringLiteral("d.M.yyyy H:mm:ss"));
}

bool IsSharingAdmin(int userId)
{
    return userId == DefaultAdminUserId;
}

bool CanRemoveSession(const TSessionEntry &session, int ownSessionId, const QStringList &liveStations)
{
    if (session.Id == ownSessionId)
        return false;
    // The session keeps the first 15 characters of the computer's name.
    for (const QString &station : liveStations)
        if (!session.PcName.isEmpty() && station.left(15).compare(session.PcName, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

QStringList LiveStations()
{
    TDbSession &db = PrgParam().DbSession();
    if (TLockManager *locks = db.Database().LockManager(db.GetDatabaseFolder()))
        return locks->liveStations();
    return {};
}

int RemoveSessions(const QVector<TSessionEntry> &sessions, int ownSessionId, const QStringList &liveStations)
{
    int refused = 0;
    for (const TSessionEntry &session : sessions) {
        if (!CanRemoveSession(session, ownSessionId, liveStations)) {
            ++refused;
            continue;
        }
        PrgParam().DbSession().Delete(session.Id);
    }
    return refused;
}
