#pragma once

#include <QString>
#include <QStringList>

class TFTable;
class TImportRunControl;

// What the program data of an installation of the previous Windows version give this program: the
// user's settings and the calendar. The old files are only read.

// A copy entry of settings: Section;Key;NewSection;NewKey (an empty new part means the old one).
QString MakeIniCopyEntry(const QString &section, const QString &key, const QString &newSection = {},
                         const QString &newKey = {});
// The entries taken from the old user's settings file ("TovrelUsr00.ini") and from the old station's
// settings file ("DataPrg/TovrelSyst.ini"), in their order.
QStringList Tovrel2005UserSettingsEntries();
QStringList Tovrel2005SystemSettingsEntries();

// Whether a settings value names a file or folder (a full path, as Windows or this system writes it).
bool IsSettingsPath(const QString &value);

// The listed keys and sections of both old settings files into the settings file Target; a path value
// that does not exist on this machine is left out. A missing old file gives nothing.
void ConvertTovrelUserSettings(const QString &oldRoot, const QString &target);

// The old calendar table (its file FileName; nothing when missing) into Calendar: a date the calendar has
// keeps its row with its six values overwritten, another is added; all of it one unit of work. Run
// hears of each record.
void ImportTovrelCalendar(const QString &fileName, TFTable &calendar, TImportRunControl *run);
