#pragma once

#include "platform/db/TDataSource.h"

#include <QString>

class QFocusEvent;
class QWidget;

// What every control bound to one field has: its data source, the field's name and the link between them.
class TFieldControl
{
public:
    TDataSource *DataSource() const { return m_link.DataSource(); }
    void SetDataSource(TDataSource *source) { m_link.SetDataSource(source); }
    const QString &DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString &name) { m_link.SetFieldName(name); }
    TField *Field() const { return m_link.Field(); }
    TFieldDataLink &DataLink() { return m_link; }
    bool ReadOnly() const { return m_link.ReadOnly; }
    void SetReadOnly(bool value) { m_link.ReadOnly = value; }

protected:
    // Writes the control's edit into the field; a refused value is shown to the user, the focus stays
    // in the control and the answer is false.
    bool CommitEdit(QWidget *control);
    // The same when the focus really leaves the control: not when only the window loses it to another
    // window or a pop-up.
    void CommitOnLeaving(QWidget *control, const QFocusEvent &event);
    // Asks for the edit state before the user changes the value; false when the field cannot change.
    bool BeginEdit() { return m_link.Edit() && m_link.CanModify(); }

    TFieldDataLink m_link;
};

// Shows a refused operation's message to the user (the event loop must not see an exception).
void ShowDataError(const QString &message);
