/*
 * Kills a process in the middle of a statement import and checks that the database then holds
 * nothing of the file or all of it. The parent test prepares the company and the file, then starts
 * its own executable again, limited to the disabled child test, with folder and file passed in the
 * environment. The child reports on its standard output when it begins and how it ended. The
 * parent counts rows after each kill and, if no import got through, lets a last one finish.
 */
#include "BankFileRecords.h"

#include "exchange/bank/StatementImport.h"

#include "ledger/DataModC.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Cp1250Codec.h"
#include "tests/support/CashDeskStation.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

// Set by the parent for its child; without the root the child test skips itself.
const char *const kImportRoot = "TOVREL_STATEMENT_IMPORT_ROOT";
const char *const kImportFile = "TOVREL_STATEMENT_IMPORT_FILE";
// Together 480 movements, enough to keep the import busy while the kill arrives. The number per
// statement must stay even, because the checks expect exactly half of the movements to pay the
// receivable.
constexpr int kKillStatements = 12, kKillMovements = 40;

// A file of many statements, every other movement paying the receivable FV001.
QString writeLargeStatementFile(const QString &folder)
{
    const QString own = QStringLiteral("0000192000145399");
    QStringList lines;
    for (int s = 1; s <= kKillStatements; ++s) {
        // Statement numbers are filled up to three digits, so the third is "003".
        lines << Abo074(own, QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0')), QStringLiteral("020326"));
        // Each movement is 10000 hellers, 100.00. Those with odd m carry the variable symbol of
        // FV001 filled up to ten digits, the others only zeros.
        for (int m = 0; m < kKillMovements; ++m)
            lines << Abo075(own, QStringLiteral("0000000123456789"), QStringLiteral("000000010000"), QStringLiteral("2"),
                            m % 2 ? QStringLiteral("0002026001") : QStringLiteral("0000000000"), QStringLiteral("0100"),
                            QStringLiteral("0308"), QStringLiteral("0000000000"), QStringLiteral("Platba"),
                            QStringLiteral("020326"));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("velky.gpc"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(ToCp1250(lines.join(QStringLiteral("\r\n"))));
    return path;
}

// The series BU of the own account 19-2000145399 (ABO statements) and the receivable FV001 settled by
// kind UHR (221000/311000), on the station's company.
void prepareCompany(TDatabase &db)
{
    // The three-digit accounts get PocetAU 1 for the one longer account under each of them, the
    // six-digit ones 0.
    for (const char *ucet : {"221", "221000", "311", "311000"})
        db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, TypUctu, PocetAU) VALUES (?, 'A', ?)"),
                   {QString::fromLatin1(ucet), qstrlen(ucet) == 3 ? 1 : 0});
    db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, SmerPlatby, UcetMD, UcetD) VALUES ('UHR', 'UHR', "
                              "'P', '221000', '311000')"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, PristiCislo, Mena, PS, Prijem, Vydej) "
                              "VALUES ('BU', 'Banka', 'B', '0001', 'CZK', 0, 0, 0)"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, PristiCislo, Mena, PS, Prijem, Vydej) "
                              "VALUES ('FV', 'Faktury', 'PZ', '002', 'CZK', 0, 0, 0)"));
    db.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC (NazevUctu, BaUcet, KodBanky, PouzivaHB, FormatHB, DoklRada) "
                              "VALUES ('BU', '19-2000145399', '0800', 1, 'ABO', 'BU')"));
    // The 240 payments come to 24000, far below this amount, so the receivable is never paid in
    // full and all of them can be settled against it.
    db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Mena, Celkem, "
                              "CelkemVlastni, Uhrazeno, UhrazVlastni, Text, VarSym, StavUhrad, Druh) VALUES ('FV', "
                              "'001', 'FV001', 'F', 'P', 'CZK', 1000000, 1000000, 0, 0, 'Faktura', '2026001', 'N', 'UHR')"));
    db.ExecSQL(
        QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES ('FV', '001', 'P', 'CZK')"));
}

// The child: a station importing the file, told to the parent before and after.
TEST(StatementImportKillChild, DISABLED_Imports)
{
    // A disabled test can still be run by hand with the flag for such tests, and then it has no
    // folder to work in.
    const QString root = qEnvironmentVariable(kImportRoot);
    if (root.isEmpty())
        GTEST_SKIP() << "runs only as a child of the import's kill test";
    CashDeskStation station(root, false);
    // Printed once the station is up, so the parent's delay is measured from near the import and
    // not from the start of the process.
    std::printf("importing\n");
    // Output into a pipe is held back in a buffer; without the flush the parent would go on
    // waiting for this line.
    std::fflush(stdout);
    TdmC &dm = station.Accounting();
    const TStatementImport result =
        ImportStatementFile(dm, QStringLiteral("BU"), GetHBAccountForRada(dm, QStringLiteral("BU")),
                            qEnvironmentVariable(kImportFile));
    // A failed import does not fail this test; its message is printed in place of "imported", and
    // the parent judges by that.
    std::printf("%s\n", result.Ok ? "imported" : qPrintable(result.Message));
    std::fflush(stdout);
}

TEST(StatementImportKill, AnImportKilledHalfWayLeavesNothingAndAFinishedOneEverything)
{
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE", QCoreApplication::applicationFilePath());
    // Database and folder are declared before the station that uses them, so they are destroyed
    // after it.
    TestServerDatabase serverDatabase;
    QTemporaryDir dir;
    CashDeskStation editor(dir.path(), true);
    TDatabase &db = *editor.Accounting().dbS();
    prepareCompany(db);
    const QString file = writeLargeStatementFile(dir.path());

    // Runs one import in a child and returns what it printed. Zero or more kills it that many
    // milliseconds after its first line; a negative number lets it run to the end.
    const auto runChild = [&](int killAfterMs) {
        QProcess child;
        QProcessEnvironment env = ChildProcess::Environment();
        env.insert(QString::fromLatin1(kImportRoot), dir.path());
        env.insert(QString::fromLatin1(kImportFile), file);
        child.setProcessEnvironment(env);
        child.start(exe, {QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=StatementImportKillChild.DISABLED_Imports")});
        QByteArray output;
        // Output may arrive in pieces, so it is collected until the whole line is there. The wait
        // gives up when the child ends or stays silent for a minute.
        while (!output.contains("importing\n")) {
            if (!child.waitForReadyRead(60000))
                break;
            output += child.readAllStandardOutput();
        }
        EXPECT_TRUE(output.contains("importing\n")) << "the child did not start: " << output.constData();
        if (killAfterMs >= 0) {
            QThread::msleep(ulong(killAfterMs));
            child.kill();
        }
        // The process has to be gone before its rows are counted, after a kill as well.
        child.waitForFinished(120000);
        output += child.readAllStandardOutput();
        // The child's error output is of use only when a run that should have finished did not.
        if (killAfterMs < 0 && !output.contains("imported\n"))
            output += child.readAllStandardError();
        return output;
    };
    const auto stored = [&db](const char *sql) { return db.SelectValue(QString::fromLatin1(sql)).toDouble(); };
    // For a whole file this means 12 statements, 480 lines, 240 journal rows, 48000 in credits and
    // 24000 paid on FV001; otherwise each of them is 0.
    const auto expectWholeOrNothing = [&](bool whole) {
        const int statements = whole ? kKillStatements : 0;
        const int movements = statements * kKillMovements;
        EXPECT_EQ(stored("SELECT COUNT(*) FROM CBANKA"), statements);
        EXPECT_EQ(stored("SELECT COUNT(*) FROM CBANKAP"), movements);
        // Only the movements that pay the receivable are expected in the journal, every second
        // one.
        EXPECT_EQ(stored("SELECT COUNT(*) FROM CDENIK"), movements / 2);
        // SUM over no rows gives null, which COALESCE turns into the 0 expected after a kill.
        EXPECT_DOUBLE_EQ(stored("SELECT COALESCE(SUM(CelkemKredit), 0) FROM CBANKA"), movements * 100.0);
        EXPECT_DOUBLE_EQ(stored("SELECT Uhrazeno FROM CPZ"), (movements / 2) * 100.0);
    };

    // The stored state tells what became of a run: nothing, or the whole file when the import was
    // quicker than the kill; never a part.
    QRandomGenerator random(63);
    int killedHalfWay = 0;
    bool whole = false;
    // Stops as soon as a file got in whole, since a further import would meet statements that are
    // already stored.
    for (int kill = 0; kill < 4 && !whole; ++kill) {
        SCOPED_TRACE(kill);
        // The delay is from 30 to 399 ms. The generator has a fixed seed, so each run of the test
        // tries the same delays, though the import may be at another point by then.
        runChild(int(random.bounded(30, 400)));
        whole = stored("SELECT COUNT(*) FROM CBANKA") > 0;
        if (!whole)
            ++killedHalfWay;
        expectWholeOrNothing(whole);
    }
    // If the first import had already finished before its kill, nothing would have been
    // interrupted and the test would have shown nothing.
    EXPECT_GT(killedHalfWay, 0) << "no kill came before the import's end";
    // The last run works on the database the killed ones left behind, so it also shows that they
    // left nothing that stops a later import of the same file.
    if (!whole) {
        const QByteArray finished = runChild(-1);
        EXPECT_TRUE(finished.contains("imported\n")) << finished.constData();
        expectWholeOrNothing(true);
    }
}

} // namespace
