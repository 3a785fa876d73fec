#pragma once

#include "app/QFAbsMdi.h"

#include <QIcon>
#include <QPointer>
#include <QString>

#include <vector>

// One entry of the window list: an MDI window as the window bar shows it.
struct TWinObj
{
    QPointer<TfmAbsMdi> Form;
    const TfmAbsMdi *Key = nullptr; // the form the entry was made for, also after it is gone
    QString Caption;                // the item's hint
    QIcon Image;
    QString BarCaption; // the item's caption
    bool Visible = true;
};

// The MDI windows ever registered, in order. Entries are never removed: a closed window's entry is only
// marked not visible, and a window registered again under the same object reuses its entry.
class TAllFormList
{
public:
    // True when the form has an entry; that entry becomes visible.
    bool FindAndShow(TfmAbsMdi *form);
    void Add(TWinObj entry);
    void Hide(const TfmAbsMdi *form);
    void Update(const TfmAbsMdi *form, bool visible, const QString &caption);

    const std::vector<TWinObj> &Entries() const { return m_entries; }

private:
    TWinObj *Find(const TfmAbsMdi *form);

    std::vector<TWinObj> m_entries;
};
