#include "data/users/CurrentUser.h"

#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "data/users/TdbUsers.h"
#include "platform/sys/Exception.h"

namespace {
struct TUserObjects
{
    TDbUser dbUser;
    TdbUsers dbUsers;
    std::unique_ptr<TBoUser> currentUser;
};

std::unique_ptr<TUserObjects> &Objects()
{
    static std::unique_ptr<TUserObjects> objects;
    return objects;
}

TUserObjects &Created()
{
    if (!Objects())
        throw Exception(QStringLiteral("CurrentUser: uzivatel behu neni vytvoren"));
    return *Objects();
}
} // namespace

void CreateCurrentUser()
{
    auto objects = std::make_unique<TUserObjects>();
    objects->currentUser = std::make_unique<TBoUser>(&objects->dbUser);
    Objects() = std::move(objects);
}

void FreeCurrentUser()
{
    Objects().reset();
}

TBoUser &CurrentUser()
{
    return *Created().currentUser;
}

TDbUser &DbUser()
{
    return Created().dbUser;
}

TdbUsers &DbUsers()
{
    return Created().dbUsers;
}

bool IsCurrentUser(const TBoUser &user)
{
    return Objects() && Objects()->currentUser.get() == &user;
}

void ReplaceCurrentUser(std::unique_ptr<TBoUser> user)
{
    Created().currentUser = std::move(user);
}
