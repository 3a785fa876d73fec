#pragma once

class QLineEdit;
class QString;
class QWidget;
class TdmL;
class TFDBGrid;
class TField;

// Routines the ledger's forms share for their edits: the read-only look, safe focusing, and the
// standard texts offered while typing. An edit that has the focus keeps its look: the user works in it.

void SetEditEnabled(QLineEdit &edit, bool enabled);
// The edit (when given) and the grid's first column of the field (when given) become read-only.
void SetFieldReadOnly(const TField &field, TFDBGrid *grid, QLineEdit *edit, bool readOnly);
// False for no control or one that cannot take the focus now.
bool TrySetFocus(QWidget *control);

// The change handler of text edits: with the company's completion on, a text grown by one typed
// character is completed from the standard texts and the completed tail selected.
void AutoCompleteEditText(TdmL &dm, QLineEdit &edit);
// The Enter handler of text edits: with the company's adding on, a typed text the standard texts lack
// is added to them.
void AddEditTextToTexty(TdmL &dm, QLineEdit &edit);
// Adds Text to the standard texts unless one equals it ignoring case; true when it added.
bool AddTextToTexty(TdmL &dm, const QString &text);
