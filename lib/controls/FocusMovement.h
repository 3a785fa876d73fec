#pragma once

class QWidget;
class TFFieldsInfo;

// Moving the keyboard focus between the controls of a form, as the data controls do for Enter, the
// arrows, Home and End. Data controls of fields that the form's field metadata marks as tab stops are
// judged by those flags once the form uses them at all; other controls by their own tab stop.

enum TFocusDirection
{
    fdFirst = 0,
    fdLast = 1,
    fdNext = 2,
    fdPrior = 3,
    fdAbove = 4,
    fdBelow = 5
};

// The control in that direction; the control itself for an unknown direction or when there is none.
QWidget *FindNextFocusControl(QWidget *control, int direction);
// Directions 0 to 3: with a control, the next or previous acceptable one without wrapping; without one,
// the first or last acceptable control of the form. Nil when there is none.
QWidget *FindNextTabControl(QWidget *control, QWidget *form, bool forward);
// Directions 4 and 5: the nearest acceptable control above or below that overlaps horizontally.
QWidget *FindVerticalNeighbour(QWidget *control, QWidget *form, bool up);
bool IsTabStopControl(QWidget *control, const TFFieldsInfo *fieldsInfo);
bool FormHasTabFieldControls(QWidget *form, const TFFieldsInfo *fieldsInfo);
// The form a control is on: its nearest TForm, else its window.
QWidget *ParentForm(QWidget *control);
// The field metadata of a control's data source on its form, or nil.
TFFieldsInfo *FieldsInfoOf(QWidget *control);
void SetChildControlsEnabled(QWidget *parent, bool enabled);
