#include "tests/assets/posting/AssetPostingProgram.h"

#include "assets/DataModJ.h"
#include "assets/posting/AssetPosting.h"
#include "assets/posting/LeasingTransfer.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "tests/support/KilledChildRuns.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using AssetPostingKill = AssetPostingProgram;

const char *const kKillRoot = "TOVREL_ASSET_POSTING_KILL_ROOT";
const char *const kKillFirma = "TOVREL_ASSET_POSTING_KILL_FIRMA";

// A batch of March's events of every kind, under inventory numbers of their own.
void addBatch(TdmJ &dm, const QString &prefix)
{
    TDatabase &db = *dm.dbS();
    for (int i = 0; i < 3; ++i) {
        const QString inv = prefix + QString::number(i);
        addMajetek(dm, QStringLiteral("M") + inv, QDate(2026, 3, 1 + i), 10000 + i, {{"DatumVyrazeni", QDate(2026, 3, 28)}});
        insertRow(db, GetSqlTableName(*dm.taUcOdpisy),
                  {{"InvCislo", QString(QStringLiteral("M") + inv)}, {"Datum", QDate(2026, 3, 31)}, {"Castka", 100.0 + i}});
        addDrobMaj(dm, QStringLiteral("D") + inv, QDate(2026, 3, 5 + i), 500, 2);
        addLeasing(dm, QStringLiteral("L") + inv);
        addSplatka(dm, QStringLiteral("L") + inv, 1, QDate(2026, 3, 20));
    }
}

} // namespace

// The killed station: posts March's events and transfers its instalments, batch after batch, until killed.
TEST(AssetPostingKillChild, DISABLED_PostsUntilKilled)
{
    int batch = 0;
    RunAssetPassesUntilKilled(qEnvironmentVariable(kKillRoot), qEnvironmentVariableIntValue(kKillFirma), [&](TdmJ &dm) {
        return [&dm, &batch] {
            // the events a station killed before this one left are posted by this one's first run
            addBatch(dm, QStringLiteral("%1-%2-").arg(QCoreApplication::applicationPid()).arg(batch++));
            TAssetPostingRun run;
            run.From = QDate(2026, 3, 1);
            run.To = QDate(2026, 3, 31);
            RunZauctovaniMajetku(dm, QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("ID"), run);
            TLeasingTransfer transfer;
            transfer.From = run.From;
            transfer.To = run.To;
            transfer.Dny = 5;
            PrenestSplatkyDoPZ(dm, QStringLiteral("PZ"), transfer);
        };
    });
}

// A run killed at any moment leaves every event posted with its document and its mark, or unposted with
// neither; the next station's run posts what was left, once.
TEST_F(AssetPostingKill, ARunKilledAtAnyMomentLeavesEveryEventWholeOrUnposted)
{
    if (qEnvironmentVariable("TOVREL_TEST_EXE").isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QString folder;
    TPostingTables tables;
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        prepareAssetPosting(dm);
        folder = dm.dbS()->Folder();
        tables = postingTables(dm);
    });
    ASSERT_FALSE(folder.isEmpty());
    const TKilledChildRuns runs = KillChildRepeatedly(
        QStringLiteral("AssetPostingKillChild.DISABLED_PostsUntilKilled"),
        {{QString::fromLatin1(kKillRoot), root.path()},
         {QString::fromLatin1(kKillFirma), QString::number(firmaId)},
         {QStringLiteral("TMPDIR"), root.path()}},
        129,
        [&] {
            TDatabase db(folder, TDatabase::OpenMode::Existing);
            EXPECT_EQ(eventsWholeOrUnposted(db, tables), QStringList());
        });
    EXPECT_GT(runs.Started, 0) << "the posting ran in no child";
    std::printf("%d of %d kills came inside a run\n", runs.InsidePass, runs.Kills);
    EXPECT_GT(runs.InsidePass, 0) << "no kill came while a run was writing";
    TDatabase db(folder, TDatabase::OpenMode::Existing);
    const int documents =
        db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DoklRada = 'ID'").arg(tables.IntDokl)).toInt();
    std::printf("%d documents posted by the killed stations\n", documents);
    EXPECT_GT(documents, 0);
}
