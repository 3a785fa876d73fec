#pragma once

#include <QString>

class TdmL;

// Releasing the VAT-period lock from the settings or the VAT return: a lock another user set may only
// be released by a user allowed to change the company settings.
constexpr int kNastaveniFirmyEntity = 7010;
constexpr int kNastaveniFirmyRight = 102;

// Locked by a user other than the one logged on; Info is the lock text.
bool IsObdobiDPHLockedByOther(TdmL &dm, QString &info);
// Unlocks when allowed; false after a message when the lock is another user's and the right is missing.
bool ReleaseObdobiDPHLock(TdmL &dm);
