#pragma once

#include "data/bo/TBoList.h"

#include <QDateTime>
#include <QString>

#include <memory>

class TBoSession;
class TDbSession;
class TdbSeznamSession;

// The list of log-on sessions.
class TBoSeznamSession : public TBoList
{
public:
    TBoSeznamSession(TDbSession *db, TdbSeznamSession *dbList);

    // A new session of this station and program, not stored and not in the list; the caller owns it.
    std::unique_ptr<TBoSession> AddSession(int userId, const QString &stationId, const QDateTime &loginTime);
    // A new session loaded from its row; the caller owns it.
    std::unique_ptr<TBoSession> GetSession(int id);
    void Fill(bool open, bool closed);
    void FillOpen() { Fill(true, false); }
    // Loads every session and sorts them by computer name, and within one computer the latest log-on
    // first.
    void LoadAndSort();
    // The name of the session's user.
    static QString GetSessionUserName(const TBoSession &session);
    TBoSession &Items(int index);
};
