#include "PersonObjects.h"

#include "tests/support/RacingChildren.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int idsPerProcess = 50;
const char folderVariable[] = "TOVREL_BO_IDS_FOLDER";

// Run by IdProcesses as a child: waits for "go" on its input, then stores new records and prints
// their ids.
TEST(BoIdsChild, DISABLED_TakeNewIds)
{
    const QString folder = qEnvironmentVariable(folderVariable);
    ASSERT_FALSE(folder.isEmpty());
    TDbOsoba db(folder);
    db.Database(); // connect before the start signal
    ASSERT_NO_FATAL_FAILURE(AnnounceReadyAndWaitForGo());
    for (int i = 0; i < idsPerProcess; ++i) {
        TBoOsoba o(&db);
        o.Jmeno = QStringLiteral("Proces %1").arg(QCoreApplication::applicationPid());
        std::printf("id %d\n", o.Save());
    }
    std::fflush(stdout);
}

TEST(BoIds, TwoProcessesNeverTakeTheSameId)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("GDATA"));
    TDbOsoba db(folder);
    db.CreateTable();

    QList<int> taken;
    ASSERT_NO_FATAL_FAILURE(RunRacingChildren(QStringLiteral("BoIdsChild.DISABLED_TakeNewIds"),
                                              QString::fromLatin1(folderVariable), folder, 2, taken));
    const int count = int(taken.size());
    const QSet<int> ids(taken.cbegin(), taken.cend());
    ASSERT_EQ(count, 2 * idsPerProcess);
    EXPECT_EQ(ids.size(), 2 * idsPerProcess); // no id taken twice, none failed
    EXPECT_FALSE(ids.contains(-1));
    EXPECT_EQ(*std::max_element(ids.cbegin(), ids.cend()), 2 * idsPerProcess);
}
} // namespace
