#include "lib/datasets/StoreEvents.h"

#include "platform/sys/SysErrors.h"

#include <QDebug>

#include <iterator>

namespace {

const QString kStoreEventsUnit = QStringLiteral("FDBTable");

using NotifyMember = TDataSet::TDataSetNotifyEvent TDataSet::*;
using ErrorMember = TDataSet::TDataSetErrorEvent TDataSet::*;

struct NotifyEvent
{
    NotifyMember member;
    TStoreEventsMember bit;
};

// BeforeRefresh and AfterRefresh are left alone on purpose: batch routines refresh through them.
const NotifyEvent notifyEvents[] = {
    {&TDataSet::BeforeOpen, seBeforeOpen},     {&TDataSet::AfterOpen, seAfterOpen},
    {&TDataSet::BeforeClose, seBeforeClose},   {&TDataSet::AfterClose, seAfterClose},
    {&TDataSet::BeforeInsert, seBeforeInsert}, {&TDataSet::AfterInsert, seAfterInsert},
    {&TDataSet::BeforeEdit, seBeforeEdit},     {&TDataSet::AfterEdit, seAfterEdit},
    {&TDataSet::BeforePost, seBeforePost},     {&TDataSet::AfterPost, seAfterPost},
    {&TDataSet::BeforeCancel, seBeforeCancel}, {&TDataSet::AfterCancel, seAfterCancel},
    {&TDataSet::BeforeDelete, seBeforeDelete}, {&TDataSet::AfterDelete, seAfterDelete},
    {&TDataSet::BeforeScroll, seBeforeScroll}, {&TDataSet::AfterScroll, seAfterScroll},
    {&TDataSet::OnNewRecord, seOnNewRecord},   {&TDataSet::OnCalcFields, seOnCalcFields},
};

bool selects(TStoreEventsSet selection, TStoreEventsMember all, TStoreEventsMember one)
{
    return selection.testFlag(all) || selection.testFlag(one);
}

// Moves one handler of every field into a saved list, leaving the fields without it.
template <class Handler>
void detachFields(TDataSet &ds, std::optional<std::vector<Handler>> &saved, Handler TField::*member, const char *text)
{
    Assert(!saved, QString::fromLatin1(text), kStoreEventsUnit);
    saved.emplace();
    for (int i = 0; i < ds.FieldCount(); ++i) {
        saved->push_back(std::move(ds.Fields(i)->*member));
        ds.Fields(i)->*member = nullptr;
    }
}

template <class Handler>
void attachFields(TDataSet &ds, std::optional<std::vector<Handler>> &saved, Handler TField::*member)
{
    if (!saved)
        return;
    for (int i = 0; i < ds.FieldCount() && i < int(saved->size()); ++i)
        ds.Fields(i)->*member = std::move((*saved)[size_t(i)]);
    saved.reset();
}

} // namespace

TStoreEvents::TStoreEvents(TDataSet &dataSet)
    : m_dataSet(dataSet)
{}

TStoreEvents::~TStoreEvents()
{
    // A destructor must not throw: misuse is reported, the handlers still held are lost.
    const auto report = [](bool failed, const char *text) {
        if (failed)
            qCritical().noquote() << EAssertionFailed(QString::fromLatin1(text), kStoreEventsUnit).Message();
    };
    report(m_onGetText.has_value(), "FOnGetTextList neni nil");
    report(m_onValidate.has_value(), "FOnValidateList neni nil");
    report(m_onSetText.has_value(), "FOnSetTextList neni nil");
    report(m_onChange.has_value(), "FOnChangeList neni nil");
    report(m_detached, "Chybi volani AttachTable");
}

void TStoreEvents::Detach(TStoreEventsSet selection)
{
    if (selects(selection, seAllFields, seOnGetText))
        detachFields(m_dataSet, m_onGetText, &TField::OnGetText, "FOnGetTextList neni nil, duplicitni volani Detach");
    if (selects(selection, seAllFields, seOnValidate))
        detachFields(m_dataSet, m_onValidate, &TField::OnValidate,
                     "FOnValidateList neni nil, duplicitni volani Detach");
    if (selects(selection, seAllFields, seOnSetText))
        detachFields(m_dataSet, m_onSetText, &TField::OnSetText, "FOnSetTextList neni nil, duplicitni volani Detach");
    if (selects(selection, seAllFields, seOnChange))
        detachFields(m_dataSet, m_onChange, &TField::OnChange, "FOnChangeList neni nil, duplicitni volani Detach");
}

void TStoreEvents::Attach()
{
    attachFields(m_dataSet, m_onGetText, &TField::OnGetText);
    attachFields(m_dataSet, m_onValidate, &TField::OnValidate);
    attachFields(m_dataSet, m_onSetText, &TField::OnSetText);
    attachFields(m_dataSet, m_onChange, &TField::OnChange);
}

void TStoreEvents::DetachTable(TStoreEventsSet selection)
{
    Assert(!m_detached, QStringLiteral("Duplicitni volani DetachTable"), kStoreEventsUnit);
    m_table.notify.clear();
    for (const NotifyEvent &e : notifyEvents)
        m_table.notify.push_back(m_dataSet.*e.member);
    m_table.onEditError = m_dataSet.OnEditError;
    m_table.onPostError = m_dataSet.OnPostError;
    m_table.onDeleteError = m_dataSet.OnDeleteError;
    m_table.onFilterRecord = m_dataSet.OnFilterRecord();

    for (const NotifyEvent &e : notifyEvents)
        if (selects(selection, seAllTable, e.bit))
            m_dataSet.*e.member = nullptr;
    const struct
    {
        ErrorMember member;
        TStoreEventsMember bit;
    } errorEvents[] = {
        {&TDataSet::OnEditError, seOnEditError},
        {&TDataSet::OnPostError, seOnPostError},
        {&TDataSet::OnDeleteError, seOnDeleteError},
    };
    for (const auto &e : errorEvents)
        if (selects(selection, seAllTable, e.bit))
            m_dataSet.*e.member = nullptr;
    if (selects(selection, seAllTable, seOnFilterRecord))
        m_dataSet.SetOnFilterRecord(nullptr);
    m_detached = true;
}

void TStoreEvents::AttachTable()
{
    Assert(m_detached, QStringLiteral("Chybi volani AttachTable"), kStoreEventsUnit);
    // Every saved handler goes back, the parked and the untouched alike.
    for (size_t i = 0; i < std::size(notifyEvents); ++i)
        m_dataSet.*notifyEvents[i].member = m_table.notify[i];
    m_dataSet.OnEditError = m_table.onEditError;
    m_dataSet.OnPostError = m_table.onPostError;
    m_dataSet.OnDeleteError = m_table.onDeleteError;
    m_dataSet.SetOnFilterRecord(m_table.onFilterRecord);
    m_table = TableHandlers();
    m_detached = false;
}

void TStoreEvents::DetachAll()
{
    Detach(seAllFields);
    DetachTable(seAllTable);
}

void TStoreEvents::AttachAll()
{
    Attach();
    AttachTable();
}

void WithoutFieldChanges(TDataSet &dataSet, const std::function<void()> &body)
{
    TStoreEvents events(dataSet);
    events.Detach(seOnChange);
    try {
        body();
    } catch (...) {
        events.Attach();
        throw;
    }
    events.Attach();
}
