#include "tests/support/CashDeskStation.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RacingChildren.h"
#include "tests/support/TestServer.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/Pokladna.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingSettings.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <QCoreApplication>
#include <QProcess>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

// Stations of the cash desk saving vouchers into one series at once, each a process of its own, while
// a third edits the lists whose totals the saves move.
namespace {

const char *const kCashDeskRoot = "TOVREL_CASH_DESK_ROOT";
constexpr int kStations = 2;
constexpr int kVouchersEach = 150;

// The child: a station that saves its vouchers, receipts and payments by turns, then tells how many
// questions it was asked.
TEST(CashDeskStationChild, DISABLED_SavesVouchers)
{
    const QString root = qEnvironmentVariable(kCashDeskRoot);
    if (root.isEmpty())
        GTEST_SKIP() << "runs only as a child of the stations' test";
    CashDeskStation station(root, false);
    AnnounceReadyAndWaitForGo();
    for (int i = 0; i < kVouchersEach; ++i)
        station.SaveVoucher(i % 3 ? QStringLiteral("PRI") : QStringLiteral("VYD"), 100 + 0.25 * i);
    std::printf("questions %d\n", station.Questions());
    std::fflush(stdout);
}

// The stored turnovers of the chart, and those a rebuild from the journal gives.
std::map<QString, std::pair<double, double>> chartTurnovers(TDatabase &db)
{
    std::map<QString, std::pair<double, double>> turnovers;
    TSqlStatement st(db, QStringLiteral("SELECT Ucet, COALESCE(ObratMD, 0), COALESCE(ObratD, 0) FROM LROZVRH"));
    while (st.step())
        turnovers[st.column(0).toString()] = {st.column(1).toDouble(), st.column(2).toDouble()};
    return turnovers;
}

void expectSameTurnovers(const std::map<QString, std::pair<double, double>> &expected,
                         const std::map<QString, std::pair<double, double>> &actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (const auto &[ucet, turnover] : expected) {
        SCOPED_TRACE(ucet.toStdString());
        EXPECT_NEAR(actual.at(ucet).first, turnover.first, 0.005);
        EXPECT_NEAR(actual.at(ucet).second, turnover.second, 0.005);
    }
}

TEST(CashDeskStations, TwoStationsSavingIntoOneSeriesKeepEveryTotalAndNumber)
{
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE", QCoreApplication::applicationFilePath());
    TestServerDatabase serverDatabase;
    QTemporaryDir dir;
    CashDeskStation editor(dir.path(), true);

    QProcessEnvironment env = ChildProcess::Environment();
    env.insert(QString::fromLatin1(kCashDeskRoot), dir.path());
    std::vector<std::unique_ptr<QProcess>> stations;
    std::vector<QByteArray> output(kStations);
    for (int i = 0; i < kStations; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(exe, {QStringLiteral("--gtest_also_run_disabled_tests"),
                       QStringLiteral("--gtest_filter=CashDeskStationChild.DISABLED_SavesVouchers")});
        stations.push_back(std::move(p));
    }
    for (int i = 0; i < kStations; ++i)
        while (!output[size_t(i)].contains("ready\n")) {
            ASSERT_TRUE(stations[size_t(i)]->waitForReadyRead(60000)) << "a station did not start";
            output[size_t(i)] += stations[size_t(i)]->readAllStandardOutput();
        }
    for (auto &p : stations) {
        p->write("go\n");
        ASSERT_TRUE(p->waitForBytesWritten(20000));
    }

    // Meanwhile the third station renames the series and the cash account again and again, in their
    // lists, whose rows the saves' totals move.
    TdmL &lists = editor.Ledger();
    int edits = 0;
    const auto running = [&] {
        for (auto &p : stations) {
            p->waitForFinished(20);
            if (p->state() != QProcess::NotRunning)
                return true;
        }
        return false;
    };
    while (running()) {
        for (const auto &[table, field, key] :
             {std::tuple{lists.taDoklRady, "Rada", "PO"}, std::tuple{lists.taRozvrh, "Ucet", "211000"},
              std::tuple{lists.taRozvrh, "Ucet", "211"}}) {
            table->ConfirmUsrPost = false; // as the user's "Ano" to the save question
            table->Refresh();
            ASSERT_TRUE(table->Locate(QString::fromLatin1(field), QString::fromLatin1(key)));
            table->Edit();
            table->FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Název %1").arg(++edits));
            table->Post();
        }
    }
    for (size_t i = 0; i < stations.size(); ++i) {
        EXPECT_EQ(stations[i]->exitCode(), 0) << stations[i]->readAllStandardError().constData();
        output[i] += stations[i]->readAllStandardOutput();
        EXPECT_TRUE(output[i].contains("questions 0\n")) << output[i].constData();
    }
    EXPECT_GT(edits, 0);

    TDatabase &db = *editor.Accounting().dbS();
    const int vouchers = kStations * kVouchersEach;
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPOKL")).toInt(), vouchers);
    // Every number of the series taken once, in a row, and the series' next number after the last.
    EXPECT_EQ(
        db.SelectValue(QStringLiteral("SELECT COUNT(DISTINCT DoklCislo) FROM CPOKL WHERE DoklRada = 'PO'")).toInt(),
        vouchers);
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT MAX(DoklCislo) FROM CPOKL")).toString(),
              QStringLiteral("%1").arg(vouchers, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'PO'")).toString(),
              QStringLiteral("%1").arg(vouchers + 1, 4, 10, QLatin1Char('0')));

    // The series' turnovers are its vouchers' shares.
    const TPostingSettings settings = LoadPostingSettings(editor.Accounting().Company(), db);
    double prijem = 0, vydej = 0;
    TSqlStatement st(db, QStringLiteral("SELECT Druh, SmerPlatby, Castka FROM CPOKL"));
    while (st.step()) {
        const TPokladnaObraty o =
            PokladnaObraty(st.column(0).toString(), settings.DruhPS, st.column(1).toString(), st.column(2).toDouble());
        prijem += o.Prijem.value_or(0);
        vydej += o.Vydej.value_or(0);
    }
    EXPECT_NEAR(db.SelectValue(QStringLiteral("SELECT Prijem FROM LDOKLADY WHERE Rada = 'PO'")).toDouble(), prijem,
                0.005);
    EXPECT_NEAR(db.SelectValue(QStringLiteral("SELECT Vydej FROM LDOKLADY WHERE Rada = 'PO'")).toDouble(), vydej,
                0.005);

    // The chart's turnovers are those the journal gives.
    const auto stored = chartTurnovers(db);
    TUdrzbaTotals udrzba(db, settings);
    ASSERT_TRUE(udrzba.BeginUdrzba());
    udrzba.PrepocetObratu();
    const auto rebuilt = chartTurnovers(db);
    udrzba.EndUdrzba(false);
    expectSameTurnovers(rebuilt, stored);
    EXPECT_EQ(editor.Questions(), 0);
}

} // namespace
