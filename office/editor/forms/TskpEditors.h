#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TTskp;
class TfmKAbsTskp;

// The form types the program's own editors fill, and the ways into those editors.

// Every such type, in the order a chooser offers them.
QList<const TTskp *> BuiltInTskps();
// The type of a form-type code; null when no editor of the program fills it.
const TTskp *FindBuiltInTskp(int code);

// Whether forms of the two codes are filled by one editor: equal codes, or types of one editor class (two
// codes that no editor fills count as one).
bool SameTskpEditor(int code, int otherCode);

// The open editor window of the stored form; null when none is open.
TfmKAbsTskp *FindOpenEditor(int klic);

// Opens the stored form of the key in its editor (an open one is brought forward); read-only when the
// form is locked or the user may not change forms. Null when the key's type has no editor or the form is
// gone; a failure is thrown.
TfmKAbsTskp *OpenTskpEditor(int klic);

// A new form of the type: a register row, then its editor on it, the values ("name=value" lines) taken
// over. Answers the new key; a failure is thrown (no window is opened then).
int CreateBuiltInTskp(const TTskp &tskp, const QString &usrPozn, const QString &sysPozn, const QStringList &values);
