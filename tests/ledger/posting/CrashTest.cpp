/*
 * Proves that a document and its journal lines survive a killed process together or not at all.
 * The same test program plays both parts: the parent starts it again with a filter for the child
 * test and passes the database folder in an environment variable. The child posts documents and
 * prints each number after its commit; the parent counts those lines, kills the child and opens
 * the database itself. All rounds share one folder, so each child goes on from what the earlier
 * kills left.
 */
#include "tests/ledger/posting/PostingFixture.h"

#include "ledger/posting/JournalRebuild.h"
#include "platform/db/TUnitOfWork.h"
#include "tests/support/ChildProcess.h"

#include <QProcess>

#include <cstdio>
#include <random>

namespace {
// Set by the parent and read by the child; in an ordinary run it is empty and the child test skips
// itself.
const char *const kFolderVariable = "TOVREL_POSTING_CRASH_FOLDER";

// A document saved the way the save pattern does it: the header and its posting in one unit.
void saveDocument(TDatabase &db, TPostingEngine &engine, int number)
{
    // Padded to six digits, so 7 becomes 000007.
    const QString cislo = QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
    TUnitOfWork unit(db);
    db.ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Castka, Uctovano) VALUES ('PP', ?, ?, 'A')"),
               {cislo, 121.0 + number});
    TPostToDenikArgs a;
    a.OldKey = a.Key = {QStringLiteral("PP"), cislo, 0};
    // Spreads the documents over 2005: number 1 falls on 2 January, 364 on 31 December, and 365
    // starts again on 1 January.
    a.KdyUcPripad = QDate(2005, 1, 1).addDays(number % 365);
    a.Agenda = QStringLiteral("P");
    a.Doklad = QStringLiteral("PP") + cislo;
    a.Text = QStringLiteral("Tržba");
    a.Druh = QStringLiteral("PRI");
    a.SmerPlatby = QStringLiteral("P");
    a.Castka = 121.0 + number;
    a.ZpracovatDPH = true;
    a.TypDPH = QStringLiteral("U");
    a.DPHz = 21;
    a.UcetMD = number % 2 ? QStringLiteral("211001") : QStringLiteral("211002");
    a.UcetD = QStringLiteral("602");
    // Every third document pays FV 001, so the payment totals change along with the account
    // totals.
    a.Uhrada = number % 3 == 0;
    a.DoklSRada = QStringLiteral("FV");
    a.DoklSCislo = QStringLiteral("001");
    // The unit above already holds the transaction, and the posting has to join it for the header
    // and the lines to be committed together.
    a.InTransaction = true;
    if (engine.PostToDenik(a) != TPostResult::Posted)
        throw Exception(QStringLiteral("nezaúčtováno"));
    unit.Commit();
}

// The child: posts documents until it is killed, telling each stored one on its output.
TEST(PostingCrashChild, PostsUntilKilled)
{
    const QByteArray folder = qgetenv(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the crash test";
    TDatabase db(QString::fromLocal8Bit(folder), TDatabase::OpenMode::Existing);
    TPostingEngine engine(db, DoubleEntrySettings(db));
    // A document cut off by a kill must leave no header, so the row count equals the last number
    // used: after 12 rows the next is 000013.
    int number = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPOKL")).toInt();
    for (;;) {
        saveDocument(db, engine, ++number);
        std::printf("stored %d\n", number);
        // Output to a pipe is buffered; without the flush the parent would learn of stored
        // documents much later.
        std::fflush(stdout);
    }
}

TEST(PostingCrash, EveryDocumentIsPostedWhollyOrNotAtAllAfterAKill)
{
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    if (exe.isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/CDATA/S");
    {
        // The inner block closes the parent's database before the first child opens it.
        TDatabase db(folder);
        CreatePostingTables(db);
        SeedPostingData(db);
    }
    // The fixed seed repeats the counts of documents before each kill, though the exact moment of
    // the kill still depends on timing.
    std::mt19937 random(35);
    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE(kill);
        QProcess child;
        QProcessEnvironment env = ChildProcess::Environment();
        env.insert(QString::fromLatin1(kFolderVariable), folder);
        child.setProcessEnvironment(env);
        child.start(exe, {QStringLiteral("--gtest_filter=PostingCrashChild.*")});
        ASSERT_TRUE(child.waitForStarted());
        // killed after a random number of stored documents, somewhere inside the next one
        const int stored = std::uniform_int_distribution<int>(1, 40)(random);
        int seen = 0;
        int lastStored = 0;
        // Ends also when the child exits by itself; the count is then too low and the assertion
        // below shows the child's error output.
        while (seen < stored && child.state() == QProcess::Running) {
            if (!child.canReadLine())
                child.waitForReadyRead(5000);
            while (child.canReadLine() && seen < stored) {
                const QByteArray line = child.readLine();
                // The test framework writes its own lines to the same output, and these are passed
                // over.
                if (line.startsWith("stored ")) {
                    ++seen;
                    lastStored = line.mid(7).trimmed().toInt();
                }
            }
        }
        ASSERT_EQ(seen, stored) << child.readAllStandardError().toStdString();
        child.kill();
        // The killed process must be gone before the parent opens the same folder.
        child.waitForFinished();

        TDatabase db(folder, TDatabase::OpenMode::Existing);
        const TPostingSettings settings = DoubleEntrySettings(db);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPOKL p WHERE (SELECT COUNT(*) FROM CDENIK d "
                                                "WHERE d.DoklRada = p.DoklRada AND d.DoklCislo = p.DoklCislo) <> 2"))
                      .toInt(),
                  0)
            << "a document without both of its lines";
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK d WHERE NOT EXISTS (SELECT 1 FROM CPOKL p "
                                                "WHERE d.DoklRada = p.DoklRada AND d.DoklCislo = p.DoklCislo)"))
                      .toInt(),
                  0)
            << "journal lines without their document";
        // At least, not exactly: the child may have committed further documents whose lines the
        // parent had not read, such as 13 rows after a last seen 12.
        EXPECT_GE(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPOKL")).toInt(), lastStored)
            << "a document the child had stored is lost";
        TUdrzbaTotals udrzba(db, settings);
        // Has to be read before PrepocetObratu, which replaces the stored totals; read later, the
        // rebuild would be compared with itself.
        const TTotals running = StoredTotals(db);
        ASSERT_TRUE(udrzba.BeginUdrzba());
        udrzba.PrepocetObratu();
        TTotals rebuilt = StoredTotals(db);
        udrzba.EndUdrzba(false);
        rebuilt.Platby = PaymentsFromJournal(db, settings);
        const QStringList diff = CompareTotals(rebuilt, running);
        ASSERT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
    }
}
} // namespace
