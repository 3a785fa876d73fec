/*
 * Wraps the inherited post and delete, together with the AfterWrite callback, in one unit of work;
 * without a callback or key field the table behaves like a plain TFTable.
 */
#include "ledger/codelists/UnitWriteTable.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

void TUnitWriteTable::InternalPost()
{
    if (!AfterWrite || KeyField.isEmpty()) {
        TFTable::InternalPost();
        return;
    }
    const TField *key = FieldByName(KeyField);
    // Read before the inherited post, after which the record is no longer in edit state.
    const QString oldKey = State() == dsEdit ? key->OldValue().toString() : QString();
    const QString newKey = key->AsString();
    TUnitOfWork unit(*Database());
    TFTable::InternalPost();
    AfterWrite(oldKey, newKey);
    unit.Commit();
}

void TUnitWriteTable::InternalDelete()
{
    if (!AfterWrite || KeyField.isEmpty()) {
        TFTable::InternalDelete();
        return;
    }
    const QString oldKey = FieldByName(KeyField)->AsString();
    TUnitOfWork unit(*Database());
    TFTable::InternalDelete();
    AfterWrite(oldKey, QString());
    unit.Commit();
}
