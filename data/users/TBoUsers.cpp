#include "data/users/TBoUsers.h"

#include "data/bo/TIdList.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "data/users/TdbUsers.h"

TBoUsers::TBoUsers(TdbUsers *dbList, TDbUser *db)
    : TBoList(ItemClassOf<TBoUser>(), dbList, db)
{}

void TBoUsers::Reload()
{
    Clear();
    const std::unique_ptr<TIdList> ids = static_cast<TdbUsers *>(DbList())->GetAllIds();
    for (const int id : ids->Ids())
        AddItem(id);
}

QList<std::pair<QString, int>> TBoUsers::GetNames()
{
    QList<std::pair<QString, int>> names;
    for (int i = 0; i < Count(); ++i)
        names.append({Items(i).UserName(), GetId(i)});
    return names;
}

std::unique_ptr<TBoUser> TBoUsers::CreateByName(const QString &userName)
{
    auto user = std::make_unique<TBoUser>(Db());
    user->SetUserName(userName);
    user->LoadByName();
    return user;
}

TBoUser &TBoUsers::Items(int index)
{
    return static_cast<TBoUser &>(*GetObject(index));
}
