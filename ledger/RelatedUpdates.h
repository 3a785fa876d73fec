#pragma once

#include <QString>

#include <functional>

// What a failed update beside a record's write offers the user.
enum class TUpdateFailure
{
    // "Save without the updates?": Yes saves the record alone, No returns to its edit.
    AskSaveAlone,
    // The error box naming the table and pointing to data maintenance; the step aborts (a delete has
    // no "save anyway", nor has an item whose header follows it).
    Refuse
};

// The one failure envelope of a save: Updates runs the related totals and the posting inside the unit
// of work the caller opened, setting Context to the readable name of the table it is changing. A
// silent abort runs Undo (which undoes the unit and shows the lists as stored) and passes on; any other
// failure (a failed posting names its own table) runs Undo and then, as OnFailure says, asks or
// refuses. True when the updates ran; false when the user chose to save the record alone.
bool RunRelatedUpdates(const QString &caption, TUpdateFailure onFailure,
                       const std::function<void(QString &context)> &updates, const std::function<void()> &undo);
