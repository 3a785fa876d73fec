#pragma once

#include "platform/db/TDataSet.h"

#include <QString>

class EDBEngineError;

// The errors of storing and locking a record, told in the system's own words.

// The post-error handler of the data modules' tables: every key violation the engine reports is shown
// as a discrepancy of the table, the post is abandoned without a further message and the first field
// of the primary key gets the focus. Other errors go on to the normal handling.
void HandleKeyViolation(TDataSet &table, EDatabaseError &e, TDataAction &action);

// "Záznam uzamčen uživatelem …" with the user named by the lock after its first ':'; empty when E is no
// lock conflict.
QString LockConflictMessage(const EDBEngineError &e);

// A record of another user's: the error with the lock message above.
class ERecordLocked : public Exception
{
public:
    using Exception::Exception;
};
