/*
 * Maps the keys that field controls share to focus moves and dataset operations. SharedKey picks
 * the action and tells the control whether the key was consumed; the actions find their dataset
 * through the field control at each call, so a changed data source is followed. Focus targets come
 * from FindNextFocusControl. Nothing in TFieldKeys catches errors for good, so callers wrap the
 * work in RunShowingErrors.
 */
#include "lib/controls/FieldControlKeys.h"

#include "lib/controls/BackslashKey.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FocusMovement.h"
#include "lib/controls/InterfaceToMarkedRows.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TDBCheckBox.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBRadioGroup.h"

TField *GetControlField(QWidget *control)
{
    if (!control)
        return nullptr;
    if (auto *grid = qobject_cast<TDBGrid *>(control))
        return grid->SelectedField();
    if (auto *edit = dynamic_cast<TDBEdit *>(control))
        return edit->Field();
    if (auto *box = dynamic_cast<TDBCheckBox *>(control))
        return box->Field();
    if (auto *group = dynamic_cast<TDBRadioGroup *>(control))
        return group->Field();
    // A button inside a radio group stands for the group's field.
    if (auto *group = dynamic_cast<TDBRadioGroup *>(control->parentWidget()))
        return group->Field();
    return nullptr;
}

TFDBGrid *FindGridOfDataSource(QObject *owner, const TDataSource *source)
{
    if (!owner || !source)
        return nullptr;
    // Datasets are compared, not data sources, so a grid with its own source on the same dataset
    // is found too.
    for (TFDBGrid *grid : owner->findChildren<TFDBGrid *>())
        if (grid->isVisible() && grid->DataSource() && grid->DataSource()->DataSet() == source->DataSet())
            return grid;
    return nullptr;
}

void RunDefaultDBValue(QObject *sender, TField *field, const TDefaultDBValueEvent &handler)
{
    if (!handler || !field || !field->DataSet())
        return;
    TDataSet &ds = *field->DataSet();
    // Edit would be wrong for a record being inserted, so that state is kept; in other states the
    // dataset must be editable before the handler writes.
    if (ds.State() != dsInsert)
        ds.Edit();
    handler(sender, ds, *field);
}

void RunShowingErrors(const std::function<void()> &work)
{
    // EAbort ends the work silently, while other errors of type Exception are shown with their
    // message.
    try {
        work();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowDataError(e.Message());
    }
}

// The control, field control and marks are kept as references and must outlive this object. The
// anchor is optional and names another widget from which the focus search starts.
TFieldKeys::TFieldKeys(QWidget &control, TFieldControl &fieldControl, TInterfaceToMarkedRows &marks,
                       DefaultValue defaultValue, Anchor anchor)
    : m_control(control)
    , m_fieldControl(fieldControl)
    , m_marks(marks)
    , m_defaultValue(std::move(defaultValue))
    , m_anchor(std::move(anchor))
{}

TDataSet *TFieldKeys::DataSet() const
{
    TDataSource *source = m_fieldControl.DataSource();
    return source ? source->DataSet() : nullptr;
}

QWidget *TFieldKeys::FindControl(int direction) const
{
    QWidget *anchor = m_anchor ? m_anchor() : &m_control;
    QWidget *found = FindNextFocusControl(anchor, direction);
    // The search returns its starting widget when it finds nothing. That is translated to the
    // control, so callers have one value to compare with even when an anchor is used.
    return found == anchor ? &m_control : found;
}

bool TFieldKeys::MoveFocus(int direction)
{
    QWidget *next = FindControl(direction);
    if (next == &m_control)
        return false;
    next->setFocus(Qt::TabFocusReason);
    return true;
}

void TFieldKeys::InsertAtFirstControl(bool append)
{
    TDataSet *ds = DataSet();
    if (!ds)
        return;
    // The focus moves before the new record is started, so the control being left finishes its
    // focus handling on the old record.
    QWidget *first = FindControl(fdFirst);
    first->setFocus(Qt::TabFocusReason);
    if (append)
        ds->Append();
    else
        ds->Insert();
    // The field is null when the first control shows none, so the default value callback has to
    // accept null.
    m_defaultValue(GetControlField(first));
}

void TFieldKeys::DeleteRecords(bool readOnly)
{
    TDataSet *ds = DataSet();
    if (!ds || readOnly || ds->IsEmpty() || !ds->CanModify())
        return;
    m_marks.Attach(); // the source may show another table since the control last looked
    // Marked records take precedence; the current record is deleted only when nothing is marked.
    if (m_marks.Count() > 0)
        m_marks.DeleteMarked();
    else
        ds->Delete();
}

void TFieldKeys::CancelAndRefresh()
{
    if (TDataSet *ds = DataSet()) {
        // The pending change is dropped first, so the refresh does not meet a record still being
        // edited.
        ds->Cancel();
        ds->Refresh();
    }
}

void TFieldKeys::Flush()
{
    if (TDataSet *ds = DataSet())
        FlushDataSet(*ds);
}

void TFieldKeys::NextRecordToFirstControl()
{
    TDataSet *ds = DataSet();
    if (!ds)
        return;
    try {
        ds->Next();
    } catch (...) {
        // The focus moves on failure as well, and the error is passed on so that the control can
        // show it.
        FindControl(fdFirst)->setFocus(Qt::TabFocusReason);
        throw;
    }
    FindControl(fdFirst)->setFocus(Qt::TabFocusReason);
}

bool TFieldKeys::DuplicateOrDefault(bool shift, bool readOnly, const TDuplicateQueryEvent &query)
{
    TField *field = m_fieldControl.Field();
    TDataSet *ds = DataSet();
    if (readOnly || !ds || !CanDuplicateField(field))
        return false;
    // Shift fills the default and stays in the control. Without it, the focus goes on only if a
    // value was duplicated, but the key counts as consumed either way.
    if (shift)
        m_defaultValue(field);
    else if (DuplicateFieldValue(*ds, *field, query))
        MoveFocus(fdNext);
    return true;
}

// Returning false leaves the key to the control. Plain Left and Right are consumed here, so a
// control that needs them for its caret has to decide that before calling.
bool TFieldKeys::SharedKey(int key, Qt::KeyboardModifiers mods, bool readOnly, const TDuplicateQueryEvent &query)
{
    TDataSet *ds = DataSet();
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (ds) {
            // Ctrl jumps to the first or last record, otherwise one record is stepped. Without a
            // dataset the key is still consumed.
            if (ctrl)
                key == Qt::Key_PageUp ? ds->First() : ds->Last();
            else
                ds->MoveBy(key == Qt::Key_PageUp ? -1 : 1);
        }
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Ctrl steps through the records here, whereas the plain keys go to the first or last
        // control.
        if (!ctrl)
            MoveFocus(key == Qt::Key_Home ? fdFirst : fdLast);
        else if (ds)
            key == Qt::Key_Home ? ds->Prior() : ds->Next();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Shift with an arrow stays with the control, for instance to extend a selection.
        if (shift && !ctrl)
            return false;
        if (ctrl)
            MoveFocus(key == Qt::Key_Left ? fdFirst : fdLast);
        else
            MoveFocus(key == Qt::Key_Left ? fdPrior : fdNext);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrl)
            return false;
        MoveFocus(key == Qt::Key_Up ? fdAbove : fdBelow);
        return true;
    case Qt::Key_Insert:
        if (!ctrl)
            return false;
        // Ctrl+Insert appends a record, while Ctrl+N below inserts one.
        InsertAtFirstControl(true);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Y:
        if (!ctrl)
            return false;
        DeleteRecords(readOnly);
        return true;
    case Qt::Key_N:
        if (!ctrl)
            return false;
        InsertAtFirstControl(false);
        return true;
    case Qt::Key_U:
        if (!ctrl)
            return false;
        CancelAndRefresh();
        return true;
    case Qt::Key_F4:
        // Alt+F4 has to stay available for closing the window.
        if (ctrl || mods.testFlag(Qt::AltModifier))
            return false;
        return DuplicateOrDefault(shift, readOnly, query);
    case Qt::Key_F9:
        Flush();
        return true;
    case BackslashKey:
        if (!ctrl)
            return false;
        NextRecordToFirstControl();
        return true;
    default:
        return false;
    }
}
