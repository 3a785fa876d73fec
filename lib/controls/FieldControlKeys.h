#pragma once

#include "lib/datasets/DataSetRoutines.h"

#include <Qt>

#include <functional>

class QObject;
class QWidget;
class TDataSet;
class TDataSource;
class TField;
class TFieldControl;
class TFDBGrid;
class TInterfaceToMarkedRows;

// Fills a default value into a field of the data set.
using TDefaultDBValueEvent = std::function<void(QObject *sender, TDataSet &dataSet, TField &field)>;
// May replace the control that Enter moves to.
using TKeyEnterPressEvent = std::function<void(QWidget *sender, QWidget *&nextControl)>;

// The field a data edit, check box or radio group (or one of its buttons) shows, the selected field of a
// data grid; nil for other controls and for nil.
TField *GetControlField(QWidget *control);
// The first showing data grid among Owner's children whose data source has Source's dataset.
TFDBGrid *FindGridOfDataSource(QObject *owner, const TDataSource *source);

// The part of the keyboard of data forms that the field controls share: moving between the fields and
// the records, inserting, appending, deleting (the marked records when there are any), cancelling,
// storing, duplicating the previous record's value and filling the default value. Dataset errors
// propagate to the control, which shows them.
class TFieldKeys
{
public:
    using DefaultValue = std::function<void(TField *)>;
    using Anchor = std::function<QWidget *()>;

    TFieldKeys(QWidget &control, TFieldControl &fieldControl, TInterfaceToMarkedRows &marks, DefaultValue defaultValue,
               Anchor anchor = {});

    // The dataset of the control's data source, or nil.
    TDataSet *DataSet() const;
    // The control in a focus direction (TFocusDirection): the control itself when there is none.
    QWidget *FindControl(int direction) const;
    // Gives the control in that direction the focus; false when there is no other one.
    bool MoveFocus(int direction);

    // Keys the field controls all map alike; true when the key was consumed.
    bool SharedKey(int key, Qt::KeyboardModifiers mods, bool readOnly, const TDuplicateQueryEvent &query);

    // The first control gets the focus, the record is inserted or appended and takes the default value of
    // that control's field.
    void InsertAtFirstControl(bool append);
    void DeleteRecords(bool readOnly);
    void CancelAndRefresh();
    void Flush();
    // The next record, with the focus on the first control also when the move fails.
    void NextRecordToFirstControl();
    // F4 with and without Shift; false when the field may take no duplicated value.
    bool DuplicateOrDefault(bool shift, bool readOnly, const TDuplicateQueryEvent &query);

private:
    QWidget &m_control;
    TFieldControl &m_fieldControl;
    TInterfaceToMarkedRows &m_marks;
    DefaultValue m_defaultValue;
    Anchor m_anchor;
};

// Calls the handler after putting the field's dataset into edit state (an inserted record stays
// inserting); nothing without a handler or a field.
void RunDefaultDBValue(QObject *sender, TField *field, const TDefaultDBValueEvent &handler);

// Runs a key's work so that a refused operation reaches the user as a message and never the event loop.
void RunShowingErrors(const std::function<void()> &work);
