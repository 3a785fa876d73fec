#include "data/users/UserViews.h"

#include "data/bo/TIdList.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "data/users/TdbUsers.h"

void ResetAllUsersViews()
{
    const std::unique_ptr<TIdList> ids = DbUsers().GetAllIds();
    for (int id : ids->Ids()) {
        TBoUser user(&DbUser());
        user.SetId(id);
        if (!user.LoadUser())
            continue;
        user.ClearViews();
        user.Save();
    }
    CurrentUser().ClearViews();
}
