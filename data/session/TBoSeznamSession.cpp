/*
 * Creates, loads and orders log-on sessions. AddSession and GetSession hand out separate objects
 * that do not enter the list, while Fill adds items by id and LoadAndSort loads the objects behind
 * them, so Fill has to run first.
 */
#include "data/session/TBoSeznamSession.h"

#include "data/PrgParam.h"
#include "data/bo/TIdList.h"
#include "data/session/TBoSession.h"
#include "data/session/TdbSeznamSession.h"
#include "data/users/CurrentUser.h"
#include "data/users/TDbUser.h"
#include "lib/util/FSysUtils.h"

#include <algorithm>
#include <vector>

TBoSeznamSession::TBoSeznamSession(TDbSession *db, TdbSeznamSession *dbList)
    : TBoList(ItemClassOf<TBoSession>(), dbList, db)
{}

std::unique_ptr<TBoSession> TBoSeznamSession::AddSession(int userId, const QString &stationId,
                                                         const QDateTime &loginTime)
{
    auto session = std::make_unique<TBoSession>(Db());
    session->SetIDUser(userId);
    session->SetIDStanice(stationId);
    session->SetCasPrihlaseni(loginTime);
    // The computer name is cut to 15 characters and the Windows user name to 60 here, because
    // their setters take any length; only the station id is cut by its setter.
    session->SetMyPCName(GetComputerNameStr().left(15));
    session->SetMyWinUser(GetWinUserName().left(60));
    session->SetMyIPAdresa(GetLocalIPAddress());
    session->SetMyPath(PrgParam().GetProgramDir());
    return session;
}

std::unique_ptr<TBoSession> TBoSeznamSession::GetSession(int id)
{
    auto session = std::make_unique<TBoSession>(Db());
    session->SetId(id);
    // For an id without a row, the session keeps that id and an otherwise empty row.
    session->Load();
    return session;
}

void TBoSeznamSession::Fill(bool open, bool closed)
{
    Clear();
    const std::unique_ptr<TIdList> ids = static_cast<TdbSeznamSession *>(DbList())->GetIds(open, closed);
    for (const int id : ids->Ids())
        AddItem(id);
}

void TBoSeznamSession::LoadAndSort()
{
    LoadAll();
    std::vector<std::unique_ptr<TBo>> sessions;
    // The objects are moved out of the items, so the items hold none until the last loop gives
    // them back.
    for (int i = 0; i < Count(); ++i)
        sessions.push_back(std::move(GetItem(i).Bo));
    std::stable_sort(sessions.begin(), sessions.end(), [](const auto &a, const auto &b) {
        const TSessionRow &x = static_cast<const TBoSession &>(*a).Row();
        const TSessionRow &y = static_cast<const TBoSession &>(*b).Row();
        if (x.MyPCName != y.MyPCName)
            return x.MyPCName < y.MyPCName;
        return x.CasPrihlaseni > y.CasPrihlaseni;
    });
    for (int i = 0; i < Count(); ++i) {
        // The id is read before the object is moved away, and both are set so that item and
        // session still belong together.
        GetItem(i).Id = sessions[size_t(i)]->Id();
        GetItem(i).Bo = std::move(sessions[size_t(i)]);
    }
}

QString TBoSeznamSession::GetSessionUserName(const TBoSession &session)
{
    QString userName;
    QString displayName;
    QString pwdSign;
    QStringList views;
    TIdList companies;
    DbUser().LoadById(session.Row().IDUser, userName, companies, pwdSign, views, displayName);
    return userName;
}

TBoSession &TBoSeznamSession::Items(int index)
{
    return static_cast<TBoSession &>(*GetObject(index));
}
