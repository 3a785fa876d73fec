/*
 * Writes one filled form into the register through a cloned table cursor, inside a unit of work
 * that is committed after the row is posted. StoreFilledFormOrSay wraps StoreFilledForm and turns
 * an Exception into a message and an empty result.
 */
#include "office/tskp/StoreFilledForm.h"

#include "office/DataModK.h"
#include "office/tskp/TskpRegister.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

int StoreFilledForm(TdmK &dm, const TFilledForm &form, std::optional<int> klic, const QDateTime &now)
{
    // Written on a cursor of its own, so that the register's window keeps its row and asks nothing.
    std::unique_ptr<TTable> tskp = CreateTableClone(*dm.taTskp);
    tskp->Open();
    const bool isNew = !klic;
    if (isNew)
        klic = NextTskpKlic(dm);
    try {
        TUnitOfWork unit(*dm.dbS());
        if (isNew) {
            tskp->Append();
            tskp->FieldByName(QStringLiteral("Klic"))->SetAsInteger(*klic);
        } else {
            if (!tskp->Locate(QStringLiteral("Klic"), *klic))
                throw Exception(QStringLiteral("Tiskopis %1 nebyl nalezen.").arg(*klic));
            tskp->Edit();
        }
        WriteFilledForm(*tskp, form, now);
        tskp->Post();
        unit.Commit();
    } catch (...) {
        // The unit was already destroyed uncommitted while the stack unwound; the cursor, declared
        // outside the try, still has to leave its edit state.
        if (tskp->State() == dsInsert || tskp->State() == dsEdit)
            tskp->Cancel();
        throw;
    }
    // Refreshed only while browsing, so that a row being edited there is left alone.
    if (dm.taTskp->Active() && dm.taTskp->State() == dsBrowse)
        dm.taTskp->Refresh();
    return *klic;
}

std::optional<int> StoreFilledFormOrSay(TdmK &dm, const TFilledForm &form, std::optional<int> klic,
                                        const QDateTime &now)
{
    try {
        return StoreFilledForm(dm, form, klic, now);
    } catch (const EAbort &) {
        // Must stay ahead of the Exception clause, so that an abort passes on without a message.
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(
            QString(),
            QStringLiteral("Systémová chyba DoOpenNovyTskp\nChyba při vytváření tiskopisu.\n%1").arg(e.Message()));
        return std::nullopt;
    }
}
