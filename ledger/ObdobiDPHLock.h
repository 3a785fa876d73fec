#pragma once

#include <QDate>
#include <QString>

#include <memory>

class TdmL;

// Releasing the VAT-period lock from the settings or the VAT return: a lock another user set may only
// be released by a user allowed to change the company settings.
constexpr int kNastaveniFirmyEntity = 7010;
constexpr int kNastaveniFirmyRight = 102;

// Locked by a user other than the one logged on; Info is the lock text.
bool IsObdobiDPHLockedByOther(TdmL &dm, QString &info);
// Unlocks when allowed; false after a message when the lock is another user's and the right is missing.
// The one way to unlock: the VAT settings page and the VAT return's wizard release through it.
bool ReleaseObdobiDPHLock(TdmL &dm);

// The VAT period the VAT return holds locked while the return is prepared. The wizard keeps the hold
// from its locking step on; going back past that step or closing the wizard ends the hold, which
// releases the lock, so that no way out of the wizard leaves the period locked.
class TObdobiDPHLockHold
{
public:
    // Locks the VAT period From..To; null, nothing changed, when a period is locked already.
    static std::unique_ptr<TObdobiDPHLockHold> Acquire(TdmL &dm, const QDate &from, const QDate &to);
    // Releases unless released already; a failure is shown, never thrown.
    ~TObdobiDPHLockHold();
    TObdobiDPHLockHold(const TObdobiDPHLockHold &) = delete;
    TObdobiDPHLockHold &operator=(const TObdobiDPHLockHold &) = delete;

    // The wizard's own unlock step; true when the period is unlocked now.
    bool Release();
    bool Held() const { return m_held; }

private:
    explicit TObdobiDPHLockHold(TdmL &dm)
        : m_dm(dm)
    {}

    TdmL &m_dm;
    bool m_held = true;
};
