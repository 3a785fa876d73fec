#include "app/AllFormList.h"

TWinObj *TAllFormList::Find(const TfmAbsMdi *form)
{
    for (TWinObj &entry : m_entries)
        if (entry.Key == form)
            return &entry;
    return nullptr;
}

bool TAllFormList::FindAndShow(TfmAbsMdi *form)
{
    TWinObj *entry = Find(form);
    if (entry) {
        entry->Form = form;
        entry->Visible = true;
    }
    return entry != nullptr;
}

void TAllFormList::Add(TWinObj entry)
{
    m_entries.push_back(std::move(entry));
}

void TAllFormList::Hide(const TfmAbsMdi *form)
{
    if (TWinObj *entry = Find(form))
        entry->Visible = false;
}

void TAllFormList::Update(const TfmAbsMdi *form, bool visible, const QString &caption)
{
    if (TWinObj *entry = Find(form)) {
        entry->Visible = visible;
        entry->Caption = caption;
        entry->BarCaption = caption;
    }
}
