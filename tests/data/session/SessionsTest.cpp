#include "tests/support/RacingChildren.h"
#include "tests/support/UsersFixture.h"

#include "data/bo/TIdList.h"
#include "data/session/TBoSession.h"
#include "data/session/TBoSeznamSession.h"
#include "data/session/TdbSeznamSession.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "platform/db/TDatabase.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdio>

namespace {

class Sessions : public UsersFixture
{
protected:
    int StoreSession(const QString &pcName, const QDateTime &login)
    {
        auto session = param->Sessions().AddSession(1, param->GetIdStanice(), login);
        session->SetMyPCName(pcName);
        return session->Save();
    }
    // The stored user Novák (id 1), not yet logged on.
    void MakeNovakTheUserOfThisRun()
    {
        TBoUser user(&DbUser());
        user.SetUserName(QStringLiteral("Novák"));
        ASSERT_EQ(user.Save(), 1);
        auto current = std::make_unique<TBoUser>(&DbUser());
        current->SetId(1);
        current->LoadUser();
        ReplaceCurrentUser(std::move(current));
    }
};

TEST_F(Sessions, ALogonLeavesARowThatTheLogoffCompletes)
{
    EXPECT_EQ(param->GetSessionId(), -1);
    ASSERT_NO_FATAL_FAILURE(MakeNovakTheUserOfThisRun());
    int logoffs = 0;
    param->SetOnLogoff([&] { ++logoffs; });

    CurrentUser().SetLoggedOn(true);
    const int id = param->GetSessionId();
    ASSERT_EQ(id, 1);
    EXPECT_EQ(param->GetLastUser(), QStringLiteral("Novák"));
    EXPECT_EQ(param->GetLastIni(), CurrentUser().GetIniFileName());
    EXPECT_EQ(param->DbSessions().GetIds(true, false)->Ids(), (QList<int>{1}));
    const auto open = param->Sessions().GetSession(id);
    EXPECT_EQ(open->Row().IDUser, 1);
    EXPECT_EQ(open->Row().IDStanice, QStringLiteral("{STANICE-1}"));
    EXPECT_TRUE(open->Row().CasPrihlaseni.isValid());
    EXPECT_FALSE(open->Row().CasOdhlaseni.isValid());
    EXPECT_EQ(TBoSeznamSession::GetSessionUserName(*open), QStringLiteral("Novák"));

    CurrentUser().SetLoggedOn(false);
    EXPECT_EQ(param->GetSessionId(), -1);
    EXPECT_EQ(logoffs, 1);
    EXPECT_TRUE(param->DbSessions().GetIds(true, false)->Ids().isEmpty());
    EXPECT_EQ(param->DbSessions().GetIds(false, true)->Ids(), (QList<int>{1}));
    const auto closed = param->Sessions().GetSession(id);
    EXPECT_TRUE(closed->Row().CasOdhlaseni.isValid());
    EXPECT_GE(closed->Row().CasOdhlaseni, closed->Row().CasPrihlaseni);

    CurrentUser().SetLoggedOn(true); // each log-on makes a new row
    EXPECT_EQ(param->GetSessionId(), 2);
}

// Another program that finds a record locked names the user logged on here, not the system's user.
TEST_F(Sessions, TheLocksOfThisProgramCarryTheUserWhoLoggedOn)
{
    ASSERT_NO_FATAL_FAILURE(MakeNovakTheUserOfThisRun());
    TDatabase open(root.path());
    CurrentUser().SetLoggedOn(true);
    EXPECT_EQ(open.UserName(), QStringLiteral("Novák"));
    EXPECT_EQ(TDatabase(root.path()).UserName(), QStringLiteral("Novák"));
    CurrentUser().SetLoggedOn(false);
    EXPECT_NE(open.UserName(), QStringLiteral("Novák"));
}

TEST_F(Sessions, ListsSortByComputerAndLatestLogonFirst)
{
    const QDate day(2024, 3, 1);
    StoreSession(QStringLiteral("B"), QDateTime(day, QTime(10, 0)));
    StoreSession(QStringLiteral("A"), QDateTime(day, QTime(8, 0)));
    StoreSession(QStringLiteral("A"), QDateTime(day, QTime(9, 0)));
    EXPECT_EQ(param->DbSessions().GetIds(true, true)->Count(), 3);
    EXPECT_EQ(param->DbSessions().GetIds(false, false)->Count(), 3);

    param->Sessions().Fill(true, true);
    param->Sessions().LoadAndSort();
    ASSERT_EQ(param->Sessions().Count(), 3);
    EXPECT_EQ(param->Sessions().GetId(0), 3);
    EXPECT_EQ(param->Sessions().GetId(1), 2);
    EXPECT_EQ(param->Sessions().GetId(2), 1);
    EXPECT_EQ(param->Sessions().Items(0).Row().CasPrihlaseni.time(), QTime(9, 0));

    param->DbSessions().EmptySessions();
    param->Sessions().FillOpen();
    EXPECT_EQ(param->Sessions().Count(), 0);
}

TEST_F(Sessions, AStationIdIsCutTo38Characters)
{
    auto session = param->Sessions().AddSession(1, QString(40, QLatin1Char('X')), QDateTime::currentDateTime());
    ASSERT_EQ(session->Save(), 1);
    EXPECT_EQ(param->Sessions().GetSession(1)->Row().IDStanice, QString(38, QLatin1Char('X')));
}

constexpr int logonsPerProcess = 40;
const char rootVariable[] = "TOVREL_SESSIONS_ROOT";

// Run by TwoProcessesNeverShareASessionId as a child: waits for "go" on its input, then logs on and
// off and prints the session ids.
TEST(SessionsChild, DISABLED_LogOnAndOff)
{
    const QString root = qEnvironmentVariable(rootVariable);
    ASSERT_FALSE(root.isEmpty());
    TBoPrgParam param(root, {QStringLiteral("tovrel"), root});
    param.SetNetFileDir(root);
    param.DbSession().Database(); // connect before the start signal
    ASSERT_NO_FATAL_FAILURE(AnnounceReadyAndWaitForGo());
    for (int i = 0; i < logonsPerProcess; ++i) {
        param.LogSessionOn(1, QStringLiteral("Novák"), QString());
        std::printf("id %d\n", param.GetSessionId());
        param.LogSessionOff();
    }
    std::fflush(stdout);
}

TEST_F(Sessions, TwoProcessesNeverShareASessionId)
{
    QList<int> taken;
    ASSERT_NO_FATAL_FAILURE(RunRacingChildren(QStringLiteral("SessionsChild.DISABLED_LogOnAndOff"),
                                              QString::fromLatin1(rootVariable), root.path(), 2, taken));
    const int count = int(taken.size());
    const QSet<int> ids(taken.cbegin(), taken.cend());
    ASSERT_EQ(count, 2 * logonsPerProcess);
    EXPECT_FALSE(ids.contains(-1));
    EXPECT_EQ(ids.size(), 2 * logonsPerProcess);
    EXPECT_EQ(param->DbSessions().GetIds(false, true)->Count(), 2 * logonsPerProcess); // every row closed
}

} // namespace
