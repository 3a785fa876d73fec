/*
 * Puts a notifier between a data source and the handlers of its events. The constructor moves the
 * existing handlers aside and installs its own, which call the forms registered for that event and
 * then the saved handler; the destructor puts the saved ones back. The installed handlers point
 * into the notifier, and the notifier keeps plain pointers to the data source and data set, so
 * both must outlive it. Forms must be removed before they are destroyed, as the lists do not own
 * them.
 */
#include "data/QGNotify.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/sys/SysErrors.h"

#include <QtGlobal>

namespace {

const QString kUnit = QStringLiteral("QGNotify");

void Check(bool condition, const QString &text)
{
    Assert(condition, text, kUnit);
}

} // namespace

int TFormList::IndexOf(TNotifyReceiver *form)
{
    // The remembered position is trusted only if it is in range and still holds this form, so a
    // stale value costs a search but never gives a wrong answer.
    if (LastIndex >= 0 && LastIndex < Count() && m_items.at(LastIndex) == form)
        return LastIndex;
    LastIndex = int(m_items.indexOf(form));
    return LastIndex;
}

void TFormList::Delete(int index)
{
    // Later forms move down one place, so the remembered position is dropped.
    m_items.removeAt(index);
    LastIndex = -1;
}

namespace {

QHash<const TDataSource *, TNotifyEvents *> &notifiers()
{
    static QHash<const TDataSource *, TNotifyEvents *> bySource;
    return bySource;
}

} // namespace

TNotifyEvents *TNotifyEvents::Of(const TDataSource *dataSource)
{
    // An unknown source gives null, and the lookup adds no entry.
    return notifiers().value(dataSource);
}

TNotifyEvents::TNotifyEvents(TDataSource *dataSource)
    : m_dataSource(dataSource)
    , m_dataSet(dataSource->DataSet())
{
    // A second notifier on the same source fails this check, because the first one has left its
    // own handler in OnDataChange.
    Check(!m_dataSource->OnDataChange, QStringLiteral("FDataSource.OnDataChange<>nil"));
    notifiers().insert(dataSource, this);

    m_savedOnDataChange = std::move(m_dataSource->OnDataChange);
    m_dataSource->OnDataChange = [this](TDataSource &sender, TField *field) {
        Check(m_dataSource->DataSet() != nullptr, QStringLiteral("FDataSource.DataSet je nil v NotifyEvents"));
        fanOut(m_lists[htDataChange], [&](TNotifyReceiver &form) { form.NotifyDataChange(sender, field); });
        if (m_savedOnDataChange)
            m_savedOnDataChange(sender, field);
    };
    m_savedOnStateChange = std::move(m_dataSource->OnStateChange);
    m_dataSource->OnStateChange = [this](TDataSource &sender) {
        Check(m_dataSource->DataSet() != nullptr, QStringLiteral("FDataSource.DataSet je nil v NotifyEvents"));
        fanOut(m_lists[htStateChange], [&](TNotifyReceiver &form) { form.NotifyStateChange(sender); });
        if (m_savedOnStateChange)
            m_savedOnStateChange(sender);
    };
    // Without a data set only the two source events are hooked; forms registered for the other
    // three types are then not called.
    if (!m_dataSet)
        return;
    const auto takeOver = [this](TDataSet::TDataSetNotifyEvent &event, TDataSet::TDataSetNotifyEvent &saved,
                                 THookType type, void (TNotifyReceiver::*receive)(TDataSet &)) {
        // The old handler must be saved before the event is overwritten; the other way round,
        // saved would hold the new handler and call itself without end. The reference to saved
        // stays valid because it names a member of the notifier.
        saved = std::move(event);
        event = [this, &saved, type, receive](TDataSet &dataSet) {
            fanOut(m_lists[type], [&](TNotifyReceiver &form) { (form.*receive)(dataSet); });
            if (saved)
                saved(dataSet);
        };
    };
    takeOver(m_dataSet->AfterScroll, m_savedAfterScroll, htAfterScroll, &TNotifyReceiver::NotifyAfterScroll);
    takeOver(m_dataSet->AfterInsert, m_savedAfterInsert, htAfterInsert, &TNotifyReceiver::NotifyAfterInsert);
    takeOver(m_dataSet->AfterDelete, m_savedAfterDelete, htAfterDelete, &TNotifyReceiver::NotifyAfterDelete);
}

TNotifyEvents::~TNotifyEvents()
{
    // Removes the entry only if it is this notifier's own.
    if (notifiers().value(m_dataSource) == this)
        notifiers().remove(m_dataSource);
    // A form still registered is a fault of its form, but the events go back in any case: left behind,
    // they would call into a freed notifier.
    static const char *const names[] = {"FliDataChange.Count<>0", "FliStateChange.Count<>0", "FliAfterScroll.Count<>0",
                                        "FliAfterInsert.Count<>0", "FliAfterDelete.Count<>0"};
    // The texts stand in THookType order, so the type serves as their index.
    for (int type = htDataChange; type <= htAfterDelete; ++type)
        if (m_lists[type].Count() != 0)
            qCritical("%s (QGNotify)", names[type]);
    restoreEvents();
}

void TNotifyEvents::restoreEvents()
{
    // Whatever was assigned to these events in the meantime is overwritten. The data set is the
    // one hooked at creation, even if the source now has another.
    m_dataSource->OnDataChange = std::move(m_savedOnDataChange);
    m_dataSource->OnStateChange = std::move(m_savedOnStateChange);
    if (m_dataSet) {
        m_dataSet->AfterScroll = std::move(m_savedAfterScroll);
        m_dataSet->AfterInsert = std::move(m_savedAfterInsert);
        m_dataSet->AfterDelete = std::move(m_savedAfterDelete);
    }
}

void TNotifyEvents::AddHooks(TNotifyReceiver *form, std::uint8_t mask)
{
    // A mask of 5 has bits 0 and 2 set and so adds the form to htDataChange and htAfterScroll.
    // Bits above 4 are ignored.
    for (int type = htDataChange; type <= htAfterDelete; ++type)
        if (mask & (1u << type))
            AddHook(form, type);
}

void TNotifyEvents::RemoveHooks(TNotifyReceiver *form, std::uint8_t mask)
{
    // The mask must name only types the form is registered for, since RemoveHook checks each one.
    for (int type = htDataChange; type <= htAfterDelete; ++type)
        if (mask & (1u << type))
            RemoveHook(form, type);
}

void TNotifyEvents::AddHook(TNotifyReceiver *form, int hookType)
{
    TFormList &forms = list(hookType);
    // A form listed twice would be notified twice, and one removal would leave it behind. The form
    // must not be null: its name is asked for even when the check passes.
    Check(forms.IndexOf(form) < 0, QStringLiteral("AddHook: duplicitni Hook pro ") + form->NotifyName());
    forms.Add(form);
}

void TNotifyEvents::RemoveHook(TNotifyReceiver *form, int hookType)
{
    TFormList &forms = list(hookType);
    const int index = forms.IndexOf(form);
    Check(index >= 0, QStringLiteral("RemoveHooks: Hook pro ") + form->NotifyName() + QStringLiteral(" nenalezen"));
    forms.Delete(index);
}

TFormList &TNotifyEvents::list(int hookType)
{
    Check(hookType >= htDataChange && hookType <= htAfterDelete, QStringLiteral("Neznama hodnota AHookType"));
    return m_lists[hookType];
}

bool TNotifyEvents::controlsDisabled() const
{
    const TDataSet *dataSet = m_dataSource->DataSet();
    return dataSet && dataSet->ControlsDisabled();
}

void TNotifyEvents::fanOut(TFormList &forms, const std::function<void(TNotifyReceiver &)> &call)
{
    // Events that come while controls are disabled are not kept for later. The saved handler still
    // runs, as it is called outside this method.
    if (controlsDisabled())
        return;
    // A const copy: iterating the temporary itself would detach it, one allocation a scroll.
    const QList<TNotifyReceiver *> snapshot = forms.Snapshot();
    // The live list is asked before each call, comparing pointers only, so a form that has left is
    // not touched. A form added during the loop is first called at the next event.
    for (TNotifyReceiver *form : snapshot)
        if (forms.IndexOf(form) >= 0)
            call(*form);
}
