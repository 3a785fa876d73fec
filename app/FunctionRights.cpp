#include "app/FunctionRights.h"

#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "platform/sys/Exception.h"

bool MayUseFunction(int entityId)
{
    // The check of the rights shows its own refusal and aborts; a command just does not run.
    try {
        CurrentUser().RequireRight(entityId, frUse);
    } catch (const EAbort &) {
        return false;
    }
    return true;
}
