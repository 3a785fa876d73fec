#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// The users logged on to the shared data, one group per station, as the data sharing page lists them.
struct TSessionEntry
{
    int Id = 0;
    int UserId = 0;
    QString UserName;
    QString StationId;
    QString PcName;
    QDateTime Login;
};

struct TStationGroup
{
    QString StationId;
    QString PcName;
    QVector<TSessionEntry> Sessions; // newest first
};

// The open sessions (no log-off time), by computer name and within a computer newest first.
QVector<TSessionEntry> ReadOpenSessions();
// A new group starts whenever the station differs from the previous session's.
QVector<TStationGroup> GroupByStation(const QVector<TSessionEntry> &sorted);
// The caption of a session's node: the user's name, a comma and the log-on time.
QString SessionCaption(const TSessionEntry &session);

// Only the default administrator (user 1) changes the shared folder and removes session records.
constexpr int DefaultAdminUserId = 1;
bool IsSharingAdmin(int userId);

// A session may be removed only when its program has ended: never this run's own session, nor one of
// a computer on which a program still works on the shared data.
bool CanRemoveSession(const TSessionEntry &session, int ownSessionId, const QStringList &liveStations);
// The computers with a program working on the shared data now.
QStringList LiveStations();
// Removes the rows of the sessions that may go; answers how many were refused.
int RemoveSessions(const QVector<TSessionEntry> &sessions, int ownSessionId, const QStringList &liveStations);
