#include "ledger/RelatedUpdates.h"

#include "ledger/DocumentRowRules.h"
#include "ledger/posting/PostingEngine.h"

#include "data/Cascade.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

bool RunRelatedUpdates(const QString &caption, TUpdateFailure onFailure,
                       const std::function<void(QString &context)> &updates, const std::function<void()> &undo)
{
    QString context;
    QString table, reason;
    try {
        updates(context);
        return true;
    } catch (const EAbort &) {
        undo();
        throw;
    } catch (const EPostingRefused &e) {
        // the box after the unit is undone
        undo();
        ShowErrorMsg(caption, e.Message());
        Abort();
    } catch (const EPostingFailed &e) {
        table = e.Context().isEmpty() ? context : e.Context();
        reason = e.Message();
    } catch (const Exception &e) {
        table = context;
        reason = e.Message();
    }
    undo();
    if (onFailure == TUpdateFailure::Refuse)
        AbortUpdateFailed(caption, table, reason);
    ConfirmSaveWithoutUpdate(caption, table, reason);
    return false;
}
