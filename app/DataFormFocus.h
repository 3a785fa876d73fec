#pragma once

class TField;
class TForm;

// Where the user is taken to correct a field: the control bound to it.

// Focuses the visible control bound to the field, in whatever window it is, and brings that window to
// the front; nothing when no such control is showing.
void FocusFieldControl(TField &field);

// On a form with data controls: the field's edit control, else a grid column that shows it, else the
// form's first control that takes the focus; the form comes to the front. False when the form has no data
// controls.
bool FocusOnDataForm(TForm &form, TField *field);

// The first open window of the program whose data are being edited; nullptr when none.
TForm *FindEditingDataForm();
