#include "app/settings/SessionList.h"
#include "data/PrgParam.h"
#include "data/session/TBoSession.h"
#include "data/session/TBoSeznamSession.h"
#include "tests/support/UsersFixture.h"

#include <gtest/gtest.h>

namespace {

const QDateTime Morning(QDate(2026, 3, 2), QTime(8, 0));

TSessionEntry Entry(int id, const char *station, const char *pc, int minutes)
{
    return {id,
            1,
            QStringLiteral("Správce"),
            QString::fromLatin1(station),
            QString::fromLatin1(pc),
            Morning.addSecs(minutes * 60)};
}

TEST(SessionGroups, OneNodePerStationInTheOrderGiven)
{
    const QVector<TStationGroup> groups =
        GroupByStation({Entry(3, "{A}", "PC-A", 30), Entry(1, "{A}", "PC-A", 10), Entry(2, "{B}", "PC-B", 20)});
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].PcName, QStringLiteral("PC-A"));
    ASSERT_EQ(groups[0].Sessions.size(), 2);
    EXPECT_EQ(groups[0].Sessions[0].Id, 3);
    EXPECT_EQ(groups[1].Sessions.size(), 1);
    EXPECT_EQ(SessionCaption(groups[1].Sessions[0]), QStringLiteral("Správce, 2.3.2026 8:20:00"));
}

TEST(SessionRemoval, OnlySessionsWhoseProgramHasEnded)
{
    const QStringList live{QStringLiteral("pc-b.example.local-very-long"), QStringLiteral("kancelar")};
    const struct
    {
        const char *name;
        TSessionEntry session;
        bool removable;
    } cases[] = {
        {"OwnSession", Entry(7, "{A}", "PC-A", 0), false},
        {"ComputerWithAProgramRunning", Entry(8, "{K}", "KANCELAR", 0), false},
        {"LongComputerNameKeptToFifteen", Entry(9, "{B}", "pc-b.example.lo", 0), false},
        {"ComputerWithoutAProgram", Entry(10, "{C}", "SKLAD", 0), true},
        {"ComputerUnknown", Entry(11, "{D}", "", 0), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanRemoveSession(c.session, 7, live), c.removable);
    }
}

TEST(SessionRemoval, OnlyTheDefaultAdministratorByIdNotByName)
{
    EXPECT_TRUE(IsSharingAdmin(1));
    EXPECT_FALSE(IsSharingAdmin(2));
    EXPECT_FALSE(IsSharingAdmin(0));
}

class SessionTableTest : public UsersFixture
{
protected:
    int AddSession(const char *station, const char *pc, int minutes, bool closed = false)
    {
        auto session = PrgParam().Sessions().AddSession(1, QString::fromLatin1(station), Morning.addSecs(minutes * 60));
        session->SetMyPCName(QString::fromLatin1(pc));
        if (closed)
            session->SetCasOdhlaseni(Morning.addSecs(minutes * 60 + 600));
        return session->Save();
    }
};

TEST_F(SessionTableTest, OpenSessionsByComputerNewestFirstAndRemovalRefusedForLivePrograms)
{
    const int a1 = AddSession("{A}", "PC-A", 10);
    const int b1 = AddSession("{B}", "PC-B", 5);
    const int a2 = AddSession("{A}", "PC-A", 40);
    AddSession("{A}", "PC-A", 20, true);

    const QVector<TSessionEntry> open = ReadOpenSessions();
    ASSERT_EQ(open.size(), 3);
    EXPECT_EQ(open[0].Id, a2);
    EXPECT_EQ(open[1].Id, a1);
    EXPECT_EQ(open[2].Id, b1);

    EXPECT_EQ(RemoveSessions(open, a2, {QStringLiteral("PC-B")}), 2);
    const QVector<TSessionEntry> left = ReadOpenSessions();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].Id, a2);
    EXPECT_EQ(left[1].Id, b1);
    EXPECT_EQ(CountRows(QStringLiteral("GSESSION")), 3);
}

} // namespace
