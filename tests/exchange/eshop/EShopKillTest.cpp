#include "EShopTestFiles.h"

#include "exchange/eshop/EShopReceive.h"

#include "stock/DataModS.h"

#include "platform/db/TDatabase.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"
#include "tests/support/StockStationChild.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <random>

namespace {

using namespace EShopTestFiles;
using EShopCatalogueKill = StockProgram;

const char kEkStation[] = "TOVREL_ESHOP_KILL_STATION";
constexpr int kOldItems = 50, kNewItems = 4000;

QByteArray catalogue(const QString &prefix, int items)
{
    QList<Record> records;
    for (int i = 1; i <= items; ++i)
        records << Item(i, QStringLiteral("%1 %2").arg(prefix).arg(i, 5, 10, QLatin1Char('0')));
    return File(StoreHeader, records);
}

// What STORE holds: its count and how many items of each catalogue.
QString storeState(TDatabase &db)
{
    return QStringLiteral("%1 items, %2 old, %3 new")
        .arg(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM STORE")).toInt())
        .arg(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM STORE WHERE Name LIKE 'Staré%'")).toInt())
        .arg(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM STORE WHERE Name LIKE 'Nové%'")).toInt());
}

} // namespace

// The killed station: receives the new catalogue over and over until it is killed.
TEST(EShopCatalogueChild, DISABLED_ReceivesUntilKilled)
{
    const QStringList given = StockStationChild::Given(kEkStation, 3); // root; company; connector's folder
    if (given.isEmpty())
        GTEST_SKIP() << "runs only as a child of the catalogue's kill test";
    ScriptedMessages scripted;
    StockStationChild::Run(given, scripted, StockStationChild::Turn::BeforeTheLoop, [&](TdmS &dm) {
        std::printf("running\n");
        std::fflush(stdout);
        for (;;) {
            ChildProcess::passStarts();
            ReceiveEShopFile(dm, TEShopKind::Store, given.at(2));
            ChildProcess::passEnds();
        }
    });
}

// A receive of the catalogue killed at any moment leaves the old catalogue whole or the new one whole,
// never an empty or half catalogue. Some kills must come while a receive has begun its writes.
TEST_F(EShopCatalogueKill, AKilledReceiveLeavesTheOldCatalogue)
{
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    if (exe.isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QTemporaryDir connector;
    QString folder;
    inCompany("P", [&] {
        TdmS &dm = dmS();
        Place(connector.path(), QStringLiteral("store.txt"), catalogue(QStringLiteral("Staré"), kOldItems));
        ReceiveEShopFile(dm, TEShopKind::Store, connector.path());
        folder = dm.dbS()->Folder();
    });
    ASSERT_FALSE(folder.isEmpty());
    Place(connector.path(), QStringLiteral("store.txt"), catalogue(QStringLiteral("Nové"), kNewItems));
    const QString oldState = QStringLiteral("%1 items, %1 old, 0 new").arg(kOldItems);
    const QString newState = QStringLiteral("%1 items, 0 old, %1 new").arg(kNewItems);

    std::mt19937 random(116);
    int started = 0;
    int insideAReceive = 0;
    int kills = 0;
    // four kills, and up to four more while none has come inside a receive
    for (int kill = 0; kill < 8 && (kill < 4 || insideAReceive == 0); ++kill) {
        ++kills;
        SCOPED_TRACE(kill);
        {
            // the old catalogue again, so that every kill shows what it leaves of it
            TDatabase db(folder, TDatabase::OpenMode::Existing);
            db.StartTransaction();
            db.ExecSQL(QStringLiteral("DELETE FROM STORE"));
            for (int i = 1; i <= kOldItems; ++i)
                db.ExecSQL(QStringLiteral("INSERT INTO STORE (ItemID, Name) VALUES (?, ?)"),
                           {i, QStringLiteral("Staré %1").arg(i, 5, 10, QLatin1Char('0'))});
            db.Commit();
            ASSERT_EQ(storeState(db), oldState);
        }
        QProcess child;
        QProcessEnvironment env = ChildProcess::Environment();
        env.insert(QString::fromLatin1(kEkStation),
                   QStringLiteral("%1;%2;%3").arg(root.path()).arg(firmaId).arg(connector.path()));
        env.insert(QStringLiteral("TMPDIR"), root.path());
        child.setProcessEnvironment(env);
        child.start(exe, {QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=EShopCatalogueChild.DISABLED_ReceivesUntilKilled")});
        ASSERT_TRUE(child.waitForStarted());
        const bool running = ChildProcess::awaitLine(child, "running");
        if (running) {
            ++started;
            QThread::msleep(std::uniform_int_distribution<int>(0, 600)(random));
        }
        child.kill();
        child.waitForFinished();
        if (running && ChildProcess::killedInsidePass(child.readAllStandardOutput()))
            ++insideAReceive;
        TDatabase db(folder, TDatabase::OpenMode::Existing);
        const QString state = storeState(db);
        EXPECT_TRUE(state == oldState || state == newState) << state.toStdString();
    }
    EXPECT_GT(started, 0) << "the receive ran in no child";
    std::printf("%d of %d kills came inside a receive\n", insideAReceive, kills);
    EXPECT_GT(insideAReceive, 0) << "no kill came while a receive was writing";
}
