#pragma once

#include <QList>
#include <QString>

class TField;

// One line of a record check: the message shown to the user and the field it is about (null when it
// concerns the record as a whole).
struct TCheckEntry
{
    QString Text;
    TField *Field = nullptr;
};
using TCheckList = QList<TCheckEntry>;

// The three lists every record check clears and fills: errors stop a save, warnings may be ignored,
// tips reach the user only through the stored check messages.
struct TCheckLists
{
    TCheckList Errors;
    TCheckList Warnings;
    TCheckList Tips;
    void Clear()
    {
        Errors.clear();
        Warnings.clear();
        Tips.clear();
    }
};

// The program's shared lists.
TCheckLists &SharedCheckLists();
