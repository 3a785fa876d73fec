#pragma once

#include "data/update/UpdateListText.h"

#include <QStringList>

// The definition groups the user wants updated, kept as the section "[SelDefGr]" of the station
// configuration: one group per line in the update list format (Group, Select), not key=value pairs.
class TDefGroupSelection
{
public:
    TDefGroupSelection();

    TListTable Table; // mtSelDefGr: Group, Select

    // Empties the selection, then reads the section when the file exists.
    void Load(const QString &cfgFile);
    // Writes the section anew at the end of the file after an empty line; a missing file is left alone.
    void Save(const QString &cfgFile) const;
    // Appends every group of the installed definitions not yet listed, selected.
    void AddGroupsOf(const TListTable &localDefs);
    // A group not listed, or without a readable value, counts as selected.
    bool IsSelected(const QString &group) const;
    void MarkAll(bool select);
};

// The lines of the "[SelDefGr]" section: after the first line equal to it, up to the next line that
// begins with "[".
QStringList ExtractIniSectionLines(const QStringList &lines);
// Every line but that section's header and lines.
QStringList RemoveIniSectionLines(const QStringList &lines);
