#pragma once

#include "data/bo/TBo.h"
#include "data/session/TDbSession.h"

// One log-on of a user on a station.
class TBoSession : public TBo
{
public:
    explicit TBoSession(TDb *db)
        : TBo(db)
    {}

    // Stores the row and takes the id the store answers (-1 when it failed).
    int Save() override;
    void Load() override;
    void Delete() override;

    const TSessionRow &Row() const { return m_row; }
    void SetIDUser(int value) { m_row.IDUser = value; }
    // Keeps the first 38 characters.
    void SetIDStanice(const QString &value) { m_row.IDStanice = value.left(38); }
    void SetMyPCName(const QString &value) { m_row.MyPCName = value; }
    void SetMyPath(const QString &value) { m_row.MyPath = value; }
    void SetMyWinUser(const QString &value) { m_row.MyWinUser = value; }
    void SetMyIPAdresa(const QString &value) { m_row.MyIPAdresa = value; }
    void SetCasPrihlaseni(const QDateTime &value) { m_row.CasPrihlaseni = value; }
    void SetCasOdhlaseni(const QDateTime &value) { m_row.CasOdhlaseni = value; }

private:
    TDbSession &db() const { return static_cast<TDbSession &>(*Db()); }

    TSessionRow m_row;
};
