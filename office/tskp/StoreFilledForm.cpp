#include "office/tskp/StoreFilledForm.h"

#include "office/DataModK.h"

#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

namespace {

int nextTskpKlic(TdmK &dm)
{
    TdmLsys *lsys = dm.Company().Lsys();
    if (lsys && lsys->IsConnected())
        return lsys->KeyGenNext(dm.taTskp->TableName());
    return dm.dbS()->SelectValue(QStringLiteral("SELECT COALESCE(MAX(Klic), 0) + 1 FROM KTSKP")).toInt();
}

} // namespace

int StoreFilledForm(TdmK &dm, const TFilledForm &form, std::optional<int> klic, const QDateTime &now)
{
    // Written on a cursor of its own, so that the register's window keeps its row and asks nothing.
    std::unique_ptr<TTable> tskp = CreateTableClone(*dm.taTskp);
    tskp->Open();
    try {
        TUnitOfWork unit(*dm.dbS());
        if (klic) {
            if (!tskp->Locate(QStringLiteral("Klic"), *klic))
                throw Exception(QStringLiteral("Tiskopis %1 nebyl nalezen.").arg(*klic));
            tskp->Edit();
        } else {
            klic = nextTskpKlic(dm);
            tskp->Append();
            tskp->FieldByName(QStringLiteral("Klic"))->SetAsInteger(*klic);
        }
        WriteFilledForm(*tskp, form, now);
        tskp->Post();
        unit.Commit();
    } catch (...) {
        if (tskp->State() == dsInsert || tskp->State() == dsEdit)
            tskp->Cancel();
        throw;
    }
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
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(
            QString(),
            QStringLiteral("Systémová chyba DoOpenNovyTskp\nChyba při vytváření tiskopisu.\n%1").arg(e.Message()));
        return std::nullopt;
    }
}
