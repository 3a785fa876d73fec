/*
 * Runs the write-off of payment differences from several processes against one database to show
 * that record locks and the document series hold. The parent tests prepare the receivables and
 * start this same test program again with the name of a DISABLED_ test, passing the shared
 * directory in an environment variable. One child holds a record on command, the others race
 * through the whole settlement and print the numbers they used. The parent then compares these
 * numbers and its own later run with the database.
 */
#include "tests/support/CashDeskStation.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RacingChildren.h"
#include "tests/support/TestServer.h"

#include "ledger/DataModC.h"
#include "ledger/RozdilyPlateb.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

// Stations writing off payment differences of one company, each a process of its own.
namespace {

// The variable through which a parent test hands its directory to a child; when it is unset, the
// child tests skip themselves.
const char *const kRozdilyRoot = "TOVREL_ROZDILY_ROOT";
// A fixed accounting day shared by parent and children, so the outcome does not depend on when the
// tests run.
const QDate kStationsDay(2026, 3, 2);
// Must stay below 1000, as the receivables are numbered with three digits; the next settlement
// number expected at the end is derived from it too.
constexpr int kRecords = 30;

// Receivables FV001 ... underpaid by 0.50 each, the series ID for their settlements and the company's
// accounts for haléř differences.
void prepareReceivables(TDatabase &db)
{
    // Settlements are numbered from 0001, so after kRecords of them the series must stand at 0031.
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, PristiCislo, Mena) VALUES "
                              "('ID', 'Interní', 'ID', '0001', 'CZK'), ('FV', 'Faktury', 'PZ', '001', 'CZK')"));
    // The accounts a settlement may post to have to exist in the chart. 602000 is left out because
    // a settlement does not touch the revenue side of the receivable.
    for (const char *ucet : {"311000", "548000", "648000"})
        db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, TypUctu, PocetAU) VALUES (?, 'A', 0)"),
                   {QString::fromLatin1(ucet)});
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET UcetNedoplatkuNaklady = '548000', UcetNedoplatkuVynosy = '648000'"));
    for (int i = 1; i <= kRecords; ++i) {
        // Pads to three digits, so 7 becomes 007 and the designation FV007.
        const QString cislo = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        // 1000 less 999.5 leaves 0.5 open, which is within the limit of 1 that settleAll uses.
        db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby, "
                                  "Mena, Celkem, CelkemVlastni, Uhrazeno, UhrazVlastni, UcetMD, UcetD, Firma) VALUES "
                                  "('FV', ?, ?, 'PZ', 'F', 'P', 'CZK', 1000, 1000, 999.5, 999.5, '311000', '602000', "
                                  "'ALFA')"),
                   {cislo, QString(QStringLiteral("FV") + cislo)});
        // The companion row under the same key and currency, which a record in CPZ has here as
        // well.
        db.ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES ('FV', ?, 'P', "
                                  "'CZK')"),
                   {cislo});
    }
}

// Parent and children settle through this one call, so series, limit and day cannot differ between
// them.
TZuctovaniRozdilu settleAll(CashDeskStation &station)
{
    return ZuctovatRozdilyPlateb(station.Accounting(), QStringLiteral("ID"), 1, kStationsDay, {});
}

// The other station: "hold <designation>" opens the record for editing in its window's table and keeps
// it; "release" lets it go.
TEST(RozdilyPlatebStation, DISABLED_HoldsAReceivable)
{
    const QString root = qEnvironmentVariable(kRozdilyRoot);
    // The DISABLED_ prefix keeps the test out of ordinary runs; this guard covers a run that asks
    // for disabled tests by hand.
    if (root.isEmpty())
        GTEST_SKIP() << "runs only as a child of the stations' tests";
    CashDeskStation station(root, false);
    // Lives outside the handler, since the edit begun by "hold" has to last until a later
    // "release".
    TFTable &pz = *station.Accounting().taPZ;
    ChildProcess::serve([&](const QStringList &words) {
        if (words.value(0) == u"hold") {
            // Reads the table again first, so that Locate sees what other stations have written
            // meanwhile.
            pz.Refresh();
            const bool found = pz.Locate(QStringLiteral("DokladS"), words.value(1));
            // Takes the record lock. The reply is sent after it, so a parent that has read HELD
            // can rely on the lock being in place.
            pz.Edit();
            ChildProcess::reply(found ? "HELD" : "MISSING");
        } else if (words.value(0) == u"release") {
            // Gives the lock back without writing anything to the receivable.
            pz.Cancel();
            ChildProcess::reply("RELEASED");
        }
    });
}

// A station of the race: settles everything it finds and prints the number of each document it wrote.
TEST(RozdilyPlatebStation, DISABLED_SettlesDifferences)
{
    const QString root = qEnvironmentVariable(kRozdilyRoot);
    if (root.isEmpty())
        GTEST_SKIP() << "runs only as a child of the stations' tests";
    CashDeskStation station(root, false);
    // Opening the station is slow and uneven, so it comes before the wait; the children then begin
    // settling together.
    AnnounceReadyAndWaitForGo();
    const TZuctovaniRozdilu done = settleAll(station);
    // Takes the digits at the end of a success line: "dokladem ID0012" is printed as "id 12".
    // Other protocol lines do not match and print nothing.
    static const QRegularExpression made(QStringLiteral("dokladem ID(\\d+)$"));
    for (const QString &line : done.Protokol) {
        const QRegularExpressionMatch m = made.match(line);
        if (m.hasMatch())
            std::printf("id %d\n", m.captured(1).toInt());
    }
    // Output to a pipe is buffered, so the numbers are pushed out before the process ends.
    std::fflush(stdout);
}

// Values a settlement changes: the documents, the journal lines, the next number and the total
// paid. Two equal lists mean that nothing was settled in between.
QStringList settlementState(TDatabase &db)
{
    QStringList rows;
    for (const char *sql : {"SELECT COUNT(*) FROM CINTDOKL", "SELECT COUNT(*) FROM CDENIK",
                            "SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'ID'",
                            "SELECT SUM(UhrazVlastni) FROM CPZ"})
        rows << db.SelectValue(QString::fromLatin1(sql)).toString();
    return rows;
}

} // namespace

TEST(RozdilyPlatebStations, AReceivableAnotherStationEditsIsLeftAsItWasAndSettledOnceLater)
{
    // Declared first and therefore destroyed last, after the child process and the station that
    // still use the database.
    TestServerDatabase serverDatabase;
    QTemporaryDir dir;
    CashDeskStation station(dir.path(), true);
    TDatabase &db = *station.Accounting().dbS();
    prepareReceivables(db);
    // Leaves FV001 alone, so the counts below can be 0 or 1 and the later queries need no
    // condition.
    db.ExecSQL(QStringLiteral("DELETE FROM CPZ WHERE DoklSCislo <> '001'"));
    db.ExecSQL(QStringLiteral("DELETE FROM CPZZ WHERE DoklSCislo <> '001'"));
    // The rows were written by plain SQL past the table, which has to read them again.
    station.Accounting().taPZ->Refresh();

    ChildProcess other(QStringLiteral("RozdilyPlatebStation.DISABLED_HoldsAReceivable"),
                       {{QString::fromLatin1(kRozdilyRoot), dir.path()}});
    ASSERT_TRUE(other.ready());
    // Fatal, because without the lock the run below would settle the record and the remaining
    // checks would mean nothing.
    ASSERT_EQ(other.send("hold FV001"), QByteArray("HELD"));
    const QStringList before = settlementState(db);
    const TZuctovaniRozdilu held = settleAll(station);
    EXPECT_EQ(held.Zuctovano, 0);
    // the holder is named as the station's lock names its user
    static const QRegularExpression lockLine(
        QStringLiteral("^U dokladu FV001 se vyskytla chyba blokování záznamu uživatelem \\S+\\. Zúčtování nebylo "
                       "provedeno\\.$"));
    // Three lines precede the first line about a record, so the refusal is the fourth.
    EXPECT_EQ(held.Protokol.indexOf(lockLine), 3) << held.Protokol.join(u'\n').toStdString();
    EXPECT_EQ(settlementState(db), before) << "nothing is written for a record another station holds";

    ASSERT_EQ(other.send("release"), QByteArray("RELEASED"));
    // The refusal leaves no mark on the record: once the lock is gone, the next run settles it.
    EXPECT_EQ(settleAll(station).Zuctovano, 1);
    EXPECT_EQ(settleAll(station).Zuctovano, 0) << "a settled record is never settled again";
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CINTDOKL")).toInt(), 1);
    EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT UhrazVlastni FROM CPZ")).toDouble(), 1000);
}

TEST(RozdilyPlatebStations, TwoStationsSettlingAtOnceSettleEachRecordOnce)
{
    TestServerDatabase serverDatabase;
    QTemporaryDir dir;
    CashDeskStation station(dir.path(), true);
    TDatabase &db = *station.Accounting().dbS();
    prepareReceivables(db);

    QList<int> ids;
    RunRacingChildren(QStringLiteral("RozdilyPlatebStation.DISABLED_SettlesDifferences"),
                      QString::fromLatin1(kRozdilyRoot), dir.path(), 2, ids);
    // a record one station held while the other came to it is left to a later run
    const int later = settleAll(station).Zuctovano;
    EXPECT_EQ(ids.size() + later, kRecords);
    // A set drops duplicates, so a number used by both stations would make it smaller than the
    // list.
    EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), ids.size()) << "each number of the series taken once";
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CINTDOKL")).toInt(), kRecords);
    // DokladS of a settlement names the receivable it settles, so fewer distinct values than
    // documents would mean a double write-off.
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(DISTINCT DokladS) FROM CINTDOKL")).toInt(), kRecords)
        << "no receivable settled twice";
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPZ WHERE ABS(CelkemVlastni - UhrazVlastni) > 0.001"))
                  .toInt(),
              0);
    // 0031 after 30 documents: an attempt that gave way to a lock has not used up a number.
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'ID'")).toString(),
              QStringLiteral("%1").arg(kRecords + 1, 4, 10, QLatin1Char('0')));
}
