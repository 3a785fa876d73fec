#include "tests/support/AssetsProgram.h"

#include "assets/DataModJ.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>
#include <random>

namespace {

using AssetCascadeKill = AssetsProgram;

const char *const kKillRoot = "TOVREL_ASSET_KILL_ROOT";
const char *const kKillFirma = "TOVREL_ASSET_KILL_FIRMA";

// An asset with three items, two improvements and four depreciation rows, written in one unit.
void writeAssetWithNineRows(TdmJ &dm, const QString &inv)
{
    TDatabase &db = *dm.dbS();
    TUnitOfWork unit(db);
    const auto insert = [&](TFTable &t, const QString &columns, const QVariantList &values) {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(GetSqlTableName(t), columns, marks.join(u',')),
                   values);
    };
    insert(*dm.taMajetek, QStringLiteral("InvCislo, Typ, OdpisovaSkupina, PocRecPolozky"), {inv, QStringLiteral("H"),
                                                                                            QStringLiteral("1"), 3});
    for (int klic = 1; klic <= 3; ++klic)
        insert(*dm.taPolozkyMaj, QStringLiteral("InvCislo, Klic, Cena"), {inv, klic, 100.0});
    for (int klic = 1; klic <= 2; ++klic)
        insert(*dm.taTechZhod, QStringLiteral("InvCislo, Klic, Datum, Castka"), {inv, klic, QDate(2025, klic, 1), 50.0});
    for (int year = 2024; year <= 2025; ++year) {
        insert(*dm.taDanOdpisy, QStringLiteral("InvCislo, Datum, Castka"), {inv, QDate(year, 12, 31), 10.0});
        insert(*dm.taUcOdpisy, QStringLiteral("InvCislo, Datum, Castka"), {inv, QDate(year, 12, 31), 10.0});
    }
    unit.Commit();
}

// Each asset stored has all nine rows, and no row is left without its asset.
// Tables: the assets first, then their four details, as SQL names them.
QString incomplete(TDatabase &db, const QStringList &tables)
{
    QStringList found;
    const int assets = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tables[0])).toInt();
    int details = 0;
    for (const QString &t : tables.mid(1)) {
        details += db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt();
        const int orphans = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 d WHERE NOT EXISTS (SELECT 1 FROM "
                                                          "%2 m WHERE m.InvCislo = d.InvCislo)")
                                               .arg(t, tables[0]))
                                .toInt();
        if (orphans > 0)
            found << QStringLiteral("%1 rows of %2 without their asset").arg(orphans).arg(t);
    }
    if (details != assets * 9)
        found << QStringLiteral("%1 assets with %2 detail rows").arg(assets).arg(details);
    return found.join(QStringLiteral("; "));
}

} // namespace

// The killed station: opens the company and writes and deletes an asset with its details until killed.
TEST(AssetCascadeKillChild, DISABLED_DeletesUntilKilled)
{
    RunAssetPassesUntilKilled(qEnvironmentVariable(kKillRoot), qEnvironmentVariableIntValue(kKillFirma), [](TdmJ &dm) {
        // the deletes take the most of the child's time, so that most kills come inside one
        auto next = std::make_shared<int>(0);
        const auto writeBatch = [&dm, next] {
            for (int i = 0; i < 20; ++i)
                // the assets a station killed before this one left are not this one's
                writeAssetWithNineRows(dm, QStringLiteral("K%1-%2").arg(QCoreApplication::applicationPid()).arg((*next)++));
            dm.taMajetek->Refresh();
            dm.taMajetek->First();
        };
        writeBatch();
        return std::function<void()>([&dm, writeBatch] {
            if (dm.taMajetek->IsEmpty())
                writeBatch();
            dm.taMajetek->Delete();
        });
    });
}

// The delete of an asset killed at any moment leaves it with all its nine rows or without any of them.
TEST_F(AssetCascadeKill, ADeleteKilledAtAnyMomentLeavesTheAssetWholeOrGone)
{
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    if (exe.isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QString folder;
    QStringList tables;
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        folder = dm.dbS()->Folder();
        for (TFTable *t : {dm.taMajetek, dm.taPolozkyMaj, dm.taTechZhod, dm.taDanOdpisy, dm.taUcOdpisy})
            tables << GetSqlTableName(*t);
    });
    ASSERT_FALSE(folder.isEmpty());
    std::mt19937 random(127);
    int insideAPass = 0;
    int kills = 0;
    for (int kill = 0; kill < 12 && (kill < 6 || insideAPass == 0); ++kill) {
        ++kills;
        SCOPED_TRACE(kill);
        QProcess child;
        QProcessEnvironment env = ChildProcess::Environment();
        env.insert(QString::fromLatin1(kKillRoot), root.path());
        env.insert(QString::fromLatin1(kKillFirma), QString::number(firmaId));
        env.insert(QStringLiteral("TMPDIR"), root.path());
        child.setProcessEnvironment(env);
        child.start(exe, {QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=AssetCascadeKillChild.DISABLED_DeletesUntilKilled")});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(ChildProcess::awaitLine(child, "running"))
            << child.readAllStandardOutput().toStdString() << child.readAllStandardError().toStdString();
        QThread::msleep(std::uniform_int_distribution<int>(50, 400)(random));
        child.kill();
        child.waitForFinished();
        if (ChildProcess::killedInsidePass(child.readAllStandardOutput()))
            ++insideAPass;
        TDatabase db(folder, TDatabase::OpenMode::Existing);
        EXPECT_EQ(incomplete(db, tables), QString());
    }
    std::printf("%d of %d kills came inside a delete\n", insideAPass, kills);
    EXPECT_GT(insideAPass, 0) << "no kill came while a delete was writing";
}
