#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One definition of a table or index that the engine could not read.
struct TDamagedDefinition
{
    bool Index = false;
    QString Name;  // the table's or index's name as the file's list of tables stores it
    QString Table; // the table it belongs to (the table itself for a table)
    bool Mended = false; // one sound definition differs from the damaged text by a single bit
    // The text reads, but names a column the program's table does not have where one it has is missing,
    // the two a bit apart: a flip inside a name. The file opens, with the column under the other name.
    bool Readable = false;
};

// What keeps the engine from reading a local data file's list of definitions at all.
struct TListDamage
{
    quint32 MissingPages = 0; // the file ends before the pages its header counts: it was cut short
    int UnreadablePages = 0;  // pages of the list of definitions that cannot be read
    bool Any() const { return MissingPages > 0 || UnreadablePages > 0; }
};

// The columns the program defines for a table (any order, compared without case); empty when the
// program does not know the table.
using TKnownColumns = std::function<QStringList(const QString &table)>;

// Finds a file cut short and the pages of its list of definitions that cannot be read; nothing for a
// sound file or one that is not a local data file. Changes nothing.
TListDamage FindListDamage(const QString &file);

// Fills a file cut short with empty pages up to the length its header gives, so that the engine opens it
// and the tables whose pages were lost show as damaged; empties the unreadable pages of the list of
// definitions, writing back every definition that still reads on them. The definitions lost with the
// pages are missing from the list afterwards; their tables' pages stay unused until the file is
// compacted. Throws EDatabaseError when the file cannot be written.
void MendListDamage(const QString &file);

// A local data file whose list of table definitions holds a damaged text cannot be opened at all: the
// engine refuses every table for the one it cannot read. This finds those definitions, reading the
// others leniently. A damaged text is mended where exactly one text a single bit away reads as a sound
// definition of the same name (whose columns, where the program knows the table, are all the
// program's); a bit flipped on the disk is what damages a text in place. Answers nothing for a sound
// file, a file that is not a local data file, or one whose list itself cannot be read (that the engine
// reports as it opens the file). Changes nothing.
QList<TDamagedDefinition> FindDamagedDefinitions(const QString &file, const TKnownColumns &known = {});

// Writes the mended definitions found and takes the others out of the file's list, with the indexes of
// a table taken out: the file opens again. The pages of what was taken out stay unused until the file
// is compacted. All in one transaction; throws EDatabaseError when the file cannot be written.
void MendDamagedDefinitions(const QString &file, const TKnownColumns &known = {});
