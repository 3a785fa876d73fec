/*
 * Checks the company's date periods: the VAT period with its lock, the tracked period and the
 * processed period. Locking cuts the locked part off the open VAT period and keeps the old bounds
 * beside it, and releasing puts them back. While a lock is held, neither a second lock nor a new
 * period is accepted, so a test has to release before it sets the next period. The last group
 * checks TObdobiDPHLockHold, the object that owns a lock and gives it back when it is destroyed.
 * Dates are read back from the company record, not from the objects.
 */
#include "LedgerFixture.h"

#include "ledger/ObdobiDPHLock.h"

#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

#include <functional>
#include <memory>

namespace {

using Periods = LedgerFixture;

struct LockRow
{
    const char *name;
    QDate openFrom, openTo, lockFrom, lockTo;
    // What stays open after the lock. Locking the first quarter leaves 1 April to 31 December, and
    // locking the last leaves 1 January to 30 September. With an open end or nothing left over,
    // the result is today to yesterday, an interval that holds no day.
    QDate expectedFrom, expectedTo;
};

TEST_F(Periods, LockingNarrowsTheOpenVatPeriodAndUnlockingRestoresIt)
{
    const QDate today = QDate::currentDate();
    const LockRow rows[] = {
        {"first quarter of a year", QDate(2005, 1, 1), QDate(2005, 12, 31), QDate(2005, 1, 1), QDate(2005, 3, 31),
         QDate(2005, 4, 1), QDate(2005, 12, 31)},
        {"last quarter of a year", QDate(2005, 1, 1), QDate(2005, 12, 31), QDate(2005, 10, 1), QDate(2005, 12, 31),
         QDate(2005, 1, 1), QDate(2005, 9, 30)},
        {"open end", QDate(2005, 1, 1), QDate(), QDate(2005, 1, 1), QDate(2005, 3, 31), today, today.addDays(-1)},
        {"the whole period", QDate(2005, 1, 1), QDate(2005, 3, 31), QDate(2005, 1, 1), QDate(2005, 3, 31), today,
         today.addDays(-1)},
    };
    for (const LockRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Succeeds in the later rows because the row before released its lock.
        ASSERT_TRUE(dm->SetObdobiDPH(row.openFrom, row.openTo));
        ASSERT_TRUE(dm->LockObdobiDPH(row.lockFrom, row.lockTo));
        EXPECT_EQ(dm->FirmaDate(QStringLiteral("ObdobiDPHOd")), row.expectedFrom);
        EXPECT_EQ(dm->FirmaDate(QStringLiteral("ObdobiDPHDo")), row.expectedTo);
        // The original bounds are kept as they were, a blank end included; releasing has to
        // restore the blank and not the narrowed dates.
        EXPECT_EQ(dm->FirmaDate(QStringLiteral("ObdobiDPHOdOld")), row.openFrom);
        EXPECT_EQ(dm->FirmaDate(QStringLiteral("ObdobiDPHDoOld")), row.openTo);
        QString info;
        EXPECT_TRUE(dm->GetObdobiDPHLockInfo(info));
        EXPECT_TRUE(info.startsWith(QStringLiteral("novak ")));

        // Locked: a second lock and a new period are refused and change nothing.
        EXPECT_FALSE(dm->LockObdobiDPH(QDate(2005, 4, 1), QDate(2005, 6, 30)));
        EXPECT_FALSE(dm->SetObdobiDPH(QDate(2006, 1, 1), QDate(2006, 12, 31)));
        EXPECT_EQ(dm->FirmaDate(QStringLiteral("ObdobiDPHOd")), row.expectedFrom);

        EXPECT_TRUE(ReleaseObdobiDPHLock(*dm));
        // The return value alone tells whether a lock is held: the text still starts with the
        // user's name after the release.
        EXPECT_FALSE(dm->GetObdobiDPHLockInfo(info));
        EXPECT_TRUE(info.startsWith(QStringLiteral("novak ")));
        EXPECT_EQ(dm->FirmaDate(QStringLiteral("ObdobiDPHOd")), row.openFrom);
        EXPECT_EQ(dm->FirmaDate(QStringLiteral("ObdobiDPHDo")), row.openTo);
    }
}

struct ClosedRow
{
    const char *name;
    QDate newDate, oldDate;
    bool expected;
};

TEST_F(Periods, ClosedVatPeriod)
{
    ASSERT_TRUE(dm->SetObdobiDPH(QDate(2005, 4, 1), QDate(2005, 6, 30)));
    // Both bounds belong to the open period, and a blank date is not checked. One date outside is
    // enough: in the last row the new date, 1 May, is inside, but the old one is a day past the
    // end.
    const ClosedRow rows[] = {
        {"both blank", QDate(), QDate(), false},
        {"inside", QDate(2005, 4, 1), QDate(2005, 6, 30), false},
        {"new before the start", QDate(2005, 3, 31), QDate(), true},
        {"old after the end", QDate(2005, 5, 1), QDate(2005, 7, 1), true},
    };
    for (const ClosedRow &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dm->IsInClosedObdobiDPH(row.newDate, row.oldDate), row.expected);
    }
    ASSERT_TRUE(dm->SetObdobiDPH(QDate(2005, 4, 1), QDate()));
    // Without an end there is no later closed part, so a date in 2030 is still open.
    EXPECT_FALSE(dm->IsInClosedObdobiDPH(QDate(2030, 1, 1), QDate()));
}

TEST_F(Periods, TrackedPeriodWithOnlyAnEnd)
{
    // With neither bound set, no date is shut out. Each bound then limits its own side, and the
    // end day itself still belongs to the period.
    EXPECT_TRUE(dm->IsInSledovaneObdobi(QDate(1990, 1, 1)));
    setFirmaDate(QStringLiteral("SledovaneObdobiDo"), QDate(2005, 12, 31));
    EXPECT_TRUE(dm->IsInSledovaneObdobi(QDate(1990, 1, 1)));
    EXPECT_TRUE(dm->IsInSledovaneObdobi(QDate(2005, 12, 31)));
    EXPECT_FALSE(dm->IsInSledovaneObdobi(QDate(2006, 1, 1)));
    setFirmaDate(QStringLiteral("SledovaneObdobiOd"), QDate(2005, 1, 1));
    EXPECT_FALSE(dm->IsInSledovaneObdobi(QDate(2004, 12, 31)));
}

TEST_F(Periods, ProcessedPeriodComesFromTheCompanyRecord)
{
    // No processed period is set yet, so there is nothing to check against and even a date in 1990
    // passes.
    EXPECT_FALSE(dm->PeriodCheck());
    EXPECT_TRUE(dm->IsDateInZpracObdobi(QDate(1990, 1, 1)));
    setFirmaDate(QStringLiteral("ZpracovavaneObdobiOd"), QDate(2005, 1, 1));
    // Closing and opening the tables makes the changed company record be read anew before the
    // period is asked about.
    dm->CloseTables();
    dm->OpenTables();
    EXPECT_TRUE(dm->PeriodCheck());
    EXPECT_FALSE(dm->IsDateInZpracObdobi(QDate(2004, 12, 31)));
    EXPECT_TRUE(dm->IsDateInZpracObdobi(QDate(2030, 1, 1))); // no end: open-ended
    // The field asked about is never filled in this test: a blank date counts as being inside the
    // period.
    EXPECT_TRUE(dm->IsFieldInZpracObdobi(*dm->taFirma->FieldByName(QStringLiteral("SledovaneObdobiOd"))));
    setFirmaDate(QStringLiteral("ZpracovavaneObdobiDo"), QDate(2005, 12, 31));
    dm->CloseTables();
    dm->OpenTables();
    EXPECT_FALSE(dm->IsDateInZpracObdobi(QDate(2006, 1, 1)));
    EXPECT_TRUE(dm->IsDateInZpracObdobi(QDate(2005, 12, 31)));
}

struct ReleaseRow
{
    const char *name;
    QString lockedBy;
    bool hasRight;
    bool released;
};

TEST_F(Periods, ReleasingAnotherUsersLockNeedsTheSettingsRight)
{
    const ReleaseRow rows[] = {
        {"own lock", QStringLiteral("novak"), false, true},
        {"another user's lock without the right", QStringLiteral("svoboda"), false, false},
        {"another user's lock with the right", QStringLiteral("svoboda"), true, true},
    };
    for (const ReleaseRow &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(dm->SetObdobiDPH(QDate(2005, 1, 1), QDate(2005, 12, 31)));
        // The lock records the user who is current at this moment, so the name has to be switched
        // before locking and back to novak before releasing.
        CurrentUser().SetUserName(row.lockedBy);
        ASSERT_TRUE(dm->LockObdobiDPH(QDate(2005, 1, 1), QDate(2005, 3, 31)));
        CurrentUser().SetUserName(QStringLiteral("novak"));
        CurrentUser().SetFirmaAccess(5, true, nullptr);
        // The right is set in every row, also to false, so that nothing granted in an earlier row
        // carries over.
        CurrentUser().GrantRight(5, kNastaveniFirmyEntity, row.hasRight, kNastaveniFirmyRight);
        // The recorded messages pile up over the rows, so the refusal box is counted from here:
        // one more if refused, none if released.
        const size_t asked = messages->Asked().size();
        EXPECT_EQ(ReleaseObdobiDPHLock(*dm), row.released);
        QString info;
        EXPECT_EQ(dm->GetObdobiDPHLockInfo(info), !row.released);
        EXPECT_EQ(messages->Asked().size(), asked + (row.released ? 0 : 1));
        if (!row.released) {
            EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("svoboda")));
            // The refused lock is still held and would make SetObdobiDPH fail in the next row.
            CurrentUser().SetUserName(row.lockedBy); // the one who locked it releases it
            ASSERT_TRUE(ReleaseObdobiDPHLock(*dm));
            CurrentUser().SetUserName(QStringLiteral("novak"));
        }
    }
    // Nothing locked: nothing to release and nothing restored.
    EXPECT_TRUE(ReleaseObdobiDPHLock(*dm));
}

// Every way out of the VAT return after its locking step leaves the period unlocked.
struct HoldRow
{
    const char *name;
    // Takes the owning pointer by reference so that a row can release, reset or move it away.
    std::function<void(std::unique_ptr<TObdobiDPHLockHold> &)> leave;
};

class LockHold : public LedgerFixture, public testing::WithParamInterface<HoldRow>
{};

TEST_P(LockHold, LeavingTheWizardReleasesTheLock)
{
    ASSERT_TRUE(dm->SetObdobiDPH(QDate(2005, 1, 1), QDate(2005, 12, 31)));
    // Acquire hands back a null pointer when the lock is refused, so the result must be checked
    // before use.
    std::unique_ptr<TObdobiDPHLockHold> hold = TObdobiDPHLockHold::Acquire(*dm, QDate(2005, 1, 1), QDate(2005, 3, 31));
    ASSERT_NE(hold, nullptr);
    QString info;
    EXPECT_TRUE(dm->GetObdobiDPHLockInfo(info));
    // A second return cannot lock meanwhile.
    EXPECT_EQ(TObdobiDPHLockHold::Acquire(*dm, QDate(2005, 4, 1), QDate(2005, 6, 30)), nullptr);
    GetParam().leave(hold);
    // Checked in the company record while the test's own pointer is still in scope, so the release
    // must come from the way out and not from the end of the test.
    EXPECT_FALSE(dm->GetObdobiDPHLockInfo(info));
    EXPECT_EQ(dm->FirmaDate(QStringLiteral("ObdobiDPHOd")), QDate(2005, 1, 1));
    EXPECT_EQ(dm->FirmaDate(QStringLiteral("ObdobiDPHDo")), QDate(2005, 12, 31));
    EXPECT_TRUE(messages->Asked().empty());
}

const HoldRow holdRows[] = {
    {"UnlockStep",
     [](std::unique_ptr<TObdobiDPHLockHold> &hold) {
         // An explicit release ends the hold but leaves the object alive, so its destructor still
         // runs afterwards and must not unlock again.
         EXPECT_TRUE(hold->Release());
         EXPECT_FALSE(hold->Held());
         hold.reset(); // releasing twice changes nothing
     }},
    {"BackPastTheLockingStep", [](std::unique_ptr<TObdobiDPHLockHold> &hold) { hold.reset(); }},
    {"ClosedByAnError",
     [](std::unique_ptr<TObdobiDPHLockHold> &hold) {
         try {
             // Moving the hold into the try block makes it a local there. Unwinding destroys it
             // before the handler is entered, which is what releases the lock.
             const std::unique_ptr<TObdobiDPHLockHold> held = std::move(hold);
             throw Exception(QStringLiteral("chyba"));
         } catch (const Exception &) {
         }
     }},
};

// The row names become test names, for which GoogleTest accepts letters, digits and underscores,
// and they have to be unique.
INSTANTIATE_TEST_SUITE_P(WaysOut, LockHold, testing::ValuesIn(holdRows),
                         [](const testing::TestParamInfo<HoldRow> &info) { return std::string(info.param.name); });

} // namespace
