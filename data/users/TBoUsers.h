#pragma once

#include "data/bo/TBoList.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

class TBoUser;
class TDbUser;
class TdbUsers;

// The list of all users; each user is loaded when first asked for.
class TBoUsers : public TBoList
{
public:
    TBoUsers(TdbUsers *dbList, TDbUser *db);

    void Reload();
    // Each user's name with the user's id, in list order.
    QList<std::pair<QString, int>> GetNames();
    // A new user object of that name, loaded when a user has the name; the caller owns it.
    std::unique_ptr<TBoUser> CreateByName(const QString &userName);
    TBoUser &Items(int index);
};
