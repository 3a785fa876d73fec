/*
 * Checks that regenerating an asset's accounting plan survives the death of the process doing it.
 * The test creates an asset with yearly rows, then has child runs of this same program regenerate
 * the plan, yearly and monthly in turn, until they are killed. After a kill it opens the database
 * itself and compares the row dates with the two complete sets, and the stored count with the
 * number of rows. The root folder and company number reach the child through environment
 * variables, so both sides work on the same data.
 */
#include "tests/support/AssetsProgram.h"

#include "assets/DataModJ.h"
#include "assets/plans/PlanGeneration.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "tests/support/KilledChildRuns.h"

#include <cstdio>
#include <memory>

namespace {

using PlanGenerationKill = AssetsProgram;

const char *const kPlanKillRoot = "TOVREL_PLAN_KILL_ROOT";
const char *const kPlanKillFirma = "TOVREL_PLAN_KILL_FIRMA";
const QString kKilledAsset = QStringLiteral("M1");

// The asset's accounting rows as dates, and its count of them as stored.
struct TKilledState
{
    QList<QDate> Dates;
    int Count = 0;
};

TKilledState killedState(TDatabase &db, const QString &rows, const QString &assets)
{
    TKilledState state;
    {
        // Table names go into the text because SQL parameters can stand only for values; the asset
        // number is bound. The order is needed because the dates are compared as a list with
        // ascending ones. The block ends the statement before the count is read.
        TSqlStatement read(db, QStringLiteral("SELECT Datum FROM %1 WHERE InvCislo = ? ORDER BY Datum").arg(rows));
        read.bind(1, kKilledAsset);
        while (read.step())
            state.Dates << read.column(0).toDate();
    }
    state.Count = db.SelectValue(QStringLiteral("SELECT PocRecUcOdpisy FROM %1 WHERE InvCislo = ?").arg(assets),
                                 {kKilledAsset})
                      .toInt();
    return state;
}

QList<QDate> yearEndsFrom(int first, int last)
{
    QList<QDate> dates;
    for (int year = first; year <= last; ++year)
        dates << QDate(year, 12, 31);
    return dates;
}

QList<QDate> monthEndsFrom(const QDate &first, const QDate &last)
{
    QList<QDate> dates;
    // Stepping from the first of the month keeps addMonths from shortening the day. The limit is
    // compared with that first day, so a last date of 1 May 2028 still yields 31 May 2028.
    for (QDate d(first.year(), first.month(), 1); d <= last; d = d.addMonths(1))
        dates << QDate(d.year(), d.month(), d.daysInMonth());
    return dates;
}

} // namespace

// The killed station: regenerates the accounting plan of the asset, yearly and monthly in turn, until killed.
TEST(PlanGenerationKillChild, DISABLED_RegeneratesUntilKilled)
{
    RunAssetPassesUntilKilled(qEnvironmentVariable(kPlanKillRoot), qEnvironmentVariableIntValue(kPlanKillFirma),
                              [](TdmJ &dm) {
                                  dm.taMajetek->Locate(QStringLiteral("InvCislo"), kKilledAsset);
                                  // Shared, because std::function copies its callable and the
                                  // copies must flip one flag. It starts false and is flipped
                                  // before use, so a child's first pass is yearly and its second
                                  // monthly.
                                  auto yearly = std::make_shared<bool>(false);
                                  return std::function<void()>([&dm, yearly] {
                                      *yearly = !*yearly;
                                      GenUcOdpisy(dm, *yearly ? TUcOdpisyRozpis::Rocne : TUcOdpisyRozpis::VRoce);
                                  });
                              });
}

// A generation killed at any moment leaves the asset with its old rows or its new ones, never a mixture,
// and its count of rows agrees.
TEST_F(PlanGenerationKill, AGenerationKilledHalfWayLeavesTheOldRows)
{
    if (qEnvironmentVariable("TOVREL_TEST_EXE").isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QString folder, rows, assets;
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        TFTable &t = *dm.taMajetek;
        t.Append();
        f(t, "InvCislo").SetAsString(kKilledAsset);
        f(t, "Nazev").SetAsString(QStringLiteral("Lis"));
        f(t, "Typ").SetAsString(QStringLiteral("H"));
        f(t, "OdpisovaSkupina").SetAsString(QStringLiteral("2"));
        f(t, "ZpusobDanOdepisovani").SetAsString(QStringLiteral("R"));
        f(t, "ZpusobUcOdepisovani").SetAsString(QStringLiteral("R"));
        f(t, "DatumPorizeni").SetAsDateTime(QDateTime(QDate(2024, 6, 15), QTime()));
        f(t, "DatumZarazeni").SetAsDateTime(QDateTime(QDate(2024, 6, 15), QTime()));
        f(t, "DanovaVstupniCena").SetAsFloat(30000);
        f(t, "UcetniVstupniCena").SetAsFloat(30000);
        t.Post();
        // Leaves a complete yearly set behind, so even a kill during the first child's first pass
        // has old rows to fall back on.
        ASSERT_TRUE(GenUcOdpisy(dm, TUcOdpisyRozpis::Rocne).Hotovo);
        folder = dm.dbS()->Folder();
        rows = GetSqlTableName(*dm.taUcOdpisy);
        assets = GetSqlTableName(t);
    });
    // An ASSERT inside the lambda leaves only the lambda. The folder is filled in after the
    // generation succeeded, so an empty one stops the test here.
    ASSERT_FALSE(folder.isEmpty());
    // five plan years from June 2024: yearly rows, or monthly ones from June 2024 to May 2028
    const QList<QDate> yearly = yearEndsFrom(2024, 2028);
    // 7 rows in 2024, 36 in 2025 to 2027 and 5 in 2028 make 48, against 5 yearly ones, so a
    // mixture matches neither list.
    const QList<QDate> monthly = monthEndsFrom(QDate(2024, 6, 1), QDate(2028, 5, 1));
    int monthlySeen = 0;
    const TKilledChildRuns runs = KillChildRepeatedly(
        QStringLiteral("PlanGenerationKillChild.DISABLED_RegeneratesUntilKilled"),
        {{QString::fromLatin1(kPlanKillRoot), root.path()},
         {QString::fromLatin1(kPlanKillFirma), QString::number(firmaId)},
         {QStringLiteral("TMPDIR"), root.path()}},
        128, [&] {
            TDatabase db(folder, TDatabase::OpenMode::Existing);
            const TKilledState state = killedState(db, rows, assets);
            EXPECT_TRUE(state.Dates == yearly || state.Dates == monthly) << state.Dates.size() << " rows";
            EXPECT_EQ(state.Count, state.Dates.size());
            if (state.Dates == monthly)
                ++monthlySeen;
        });
    std::printf("%d of %d kills came inside a generation, %d left the monthly rows\n", runs.InsidePass, runs.Kills,
                monthlySeen);
    EXPECT_EQ(runs.Started, runs.Kills);
    // Without a kill inside a generation the state checks above would pass and prove nothing.
    EXPECT_GT(runs.InsidePass, 0) << "no kill came while a generation was writing";
}
