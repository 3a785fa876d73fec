#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class TdmK;

// The company's tax-form register beyond a form's own columns: a row found by its key, deleted with its
// texts, and copied into a new row with texts of its own.

// The register's next key: from the company's key generator of the register, else (a company whose
// generators lack it) past the highest key.
int NextTskpKlic(TdmK &dm);

// Puts the register on the row of the key; false, the row left where the search left it, when there is
// none.
bool LocateTskp(TdmK &dm, int klic);

// Deletes the row with its attachment and notes texts as one unit of work; false when the key is not
// there. Throws Exception when a text cannot be deleted (nothing is deleted then).
bool DeleteTskp(TdmK &dm, int klic);

// The note proposed for a copy of the current row: "Kopie (n) " and the row's own note, where n counts the
// register's rows of that type and filing kind; the note of a copy loses its "Kopie (…)" first.
QString MakeCopyNote(TdmK &dm, int tskp, int auxSubTskp);

// The type and order a copy takes; none keeps the source's.
struct TTskpCopyTarget
{
    int Tskp = 0;
    int AuxOrder = 0;
};

// Copies the register's current row into a new row under the register's next key, as one unit of work:
// the type and order of the target, the given note, the change time `now`, the other columns and the
// form's items as the source has them, and its attachment and notes as texts of its own. Answers the new
// key. Throws Exception when the copy cannot be written (nothing is stored then).
int CopyTskp(TdmK &dm, const std::optional<TTskpCopyTarget> &target, const QString &note, const QDateTime &now);

// Copies the register's current row, a form of the form-filling program, into a new row under the
// register's next key, as one unit of work: its type, order, years, caption, notes and form file; not
// locked, made and changed `now`. Its definition, groups, period, editing time and characteristics are
// the filler's to write again. Answers the new key. Throws Exception when the copy cannot be written.
int CopyFilledFormTskp(TdmK &dm, const QDateTime &now);
