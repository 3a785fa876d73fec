#include "ledger/DoklRadyEvents.h"

#include "ledger/DataModL.h"
#include "ledger/DoklRadyChecks.h"
#include "ledger/LedgerLists.h"
#include "ledger/LedgerWindows.h"

#include "data/Cascade.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

#include <QScopeGuard>

namespace {

const QString kDoklRadyCaption = QStringLiteral("Dokladové řady");

// A handler of the table's own run around the one the table had: binding again (the tables are hooked
// at every opening) replaces the own parts and keeps the other.
struct TAroundRule
{
    TDataSet::TDataSetNotifyEvent Before, Inner, After;
    void operator()(TDataSet &dataSet) const
    {
        if (Before)
            Before(dataSet);
        if (Inner)
            Inner(dataSet);
        if (After)
            After(dataSet);
    }
};

void around(TDataSet::TDataSetNotifyEvent &event, TDataSet::TDataSetNotifyEvent before,
            TDataSet::TDataSetNotifyEvent after = {})
{
    TDataSet::TDataSetNotifyEvent inner = event;
    if (const auto *own = inner.target<TAroundRule>())
        inner = own->Inner;
    event = TAroundRule{std::move(before), std::move(inner), std::move(after)};
}

// The form that shows the findings of a save: the series list, else the company settings.
TForm *checkForm()
{
    if (TForm *list = TLedgerWindows::Find("TfmLDoklRady"))
        return list;
    return TLedgerWindows::Find("TfmFirmaNastaveni");
}

void beforePost(TdmL &dm)
{
    if (CheckUnsavedUcetLists(dm))
        Abort();
    TCheckLists lists;
    {
        BeginWaitCursor();
        const auto end = qScopeGuard([] { EndWaitCursor(); });
        CheckDoklRadaRecord(dm, lists, nullptr);
    }
    if (!IsCascadeIdle())
        return;
    if (TForm *form = checkForm())
        if (ShowNesrovnalostiForm(*form, kDoklRadyCaption, lists.Errors, lists.Warnings))
            Abort();
}

void validateField(TdmL &dm, TField &field)
{
    const TDataSetState state = field.DataSet()->State();
    if ((state != dsEdit && state != dsInsert && state != dsSetKey) || field.AsString().isEmpty())
        return;
    TCheckLists lists;
    CheckDoklRadaRecord(dm, lists, &field);
    if (lists.Errors.empty())
        return;
    ShowNesrovnalostiList(kDoklRadyCaption, lists.Errors);
    Abort();
}

} // namespace

void BindDoklRadyEvents(TdmL &dm)
{
    TFTable &t = *dm.taDoklRady;
    const auto unsavedLists = [&dm](TDataSet &) {
        if (CheckUnsavedUcetLists(dm))
            Abort();
    };
    around(
        t.BeforeInsert, [&dm](TDataSet &) { dm.Company().RequireAppend(kDoklRadyEntity); }, unsavedLists);
    around(
        t.BeforeEdit, [&dm](TDataSet &ds) { dm.Company().RequireEdit(kDoklRadyEntity, ds); }, unsavedLists);
    around(
        t.BeforeDelete, [&dm](TDataSet &) { dm.Company().RequireFull(kDoklRadyEntity); }, unsavedLists);
    t.BeforePost = [&dm](TDataSet &) { beforePost(dm); };
    for (const char *name : {"PristiCislo", "Ucet", "Agenda", "TypDokladu", "Mena"})
        t.FieldByName(name)->OnValidate = [&dm](TField &field) { validateField(dm, field); };
}
