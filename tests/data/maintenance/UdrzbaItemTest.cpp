/*
 * Runs data maintenance on a small company built under a temporary folder and checks what it
 * reports, how it ends and what it leaves behind. Most tests share one fixture, which creates the
 * tables, attaches recorders to the item's events and clears the process-wide hooks afterwards. A
 * test typically registers check modules or damages an index, calls Execute, and then compares the
 * recorded log and messages with the item's states and results. Others feed engine records
 * straight into the item, save the protocol, or start a second process that holds a folder.
 */
#include "tests/support/PeopleFixture.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/maintenance/ProtocolRtf.h"
#include "data/maintenance/TUdrzbaDataPrgItem.h"
#include "data/maintenance/TUdrzbaFirmaItem.h"
#include "data/maintenance/TUdrzbaItems.h"
#include "data/maintenance/UdrzbaModules.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TLockManager.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QFile>

#include <iostream>

namespace {

// Counts the turns it gives the event loop instead of giving them.
class CountingFirmaItem : public TUdrzbaFirmaItem
{
public:
    using TUdrzbaFirmaItem::TUdrzbaFirmaItem;
    // Grows over the item's whole life, so a test takes the difference around a call and not the
    // total.
    int pumps = 0;

protected:
    void PumpMessages() override { ++pumps; }
};

// A company with two table folders: LDATA/S with two tables and CDATA/S with one; no LDATA/L.
class Udrzba : public ::testing::Test
{
protected:
    // Builds the data before the item exists and attaches the recorders last. A fatal assertion
    // here keeps the test body from running, while TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        shared = root.filePath(QStringLiteral("firma"));
        local = root.filePath(QStringLiteral("local"));
        QDir().mkpath(local);
        for (const char *folder : {"LDATA/S", "CDATA/S"})
            QDir().mkpath(shared + u'/' + QLatin1String(folder));
        {
            // The inner block destroys both database objects before the item is created, so no
            // test starts with them in scope.
            TDatabase l(ldata());
            // Twelve rows matter later: the index tests add eight and expect the messages to say
            // 20.
            CreateSmallTable(l, QStringLiteral("LADRESY.DB"), 12);
            CreateSmallTable(l, QStringLiteral("LTEXTY.DB"), 3);
            TDatabase c(cdata());
            CreateSmallTable(c, QStringLiteral("CDENIK.DB"), 5);
        }
        // The id 7 comes back in the call to OpenFirma, and the colon in the name tests how the
        // protocol's file name is formed.
        item = std::make_unique<CountingFirmaItem>(7, QStringLiteral("Pekárna: Novák"), local, shared);
        // Only a raw pointer is handed over; the fixture keeps the ownership, so TearDown has to
        // withdraw it while the item still lives.
        SetCurrentUdrzbaItem(item.get());
        item->OnTableBegin = [this](TUdrzbaItem &, const QString &file) { log << QStringLiteral("table ") + file; };
        // Paths are logged relative to the company folder, so the expected lists do not depend on
        // where the temporary folder lies.
        item->OnFolderBegin = [this](TUdrzbaItem &, const QString &folder) {
            log << QStringLiteral("folder ") + QDir(shared).relativeFilePath(folder);
        };
        // The company of a check is taken as open already unless a test says otherwise.
        TUdrzbaModules::OpenFirma = [](qint32, QString &) { return true; };
        // Messages about the run as a whole come with an empty file name and are kept without the
        // "file: " prefix.
        item->OnMessage = [this](TUdrzbaItem &, const QString &file, const QString &text) {
            messages << (file.isEmpty() ? text : file + QStringLiteral(": ") + text);
        };
    }
    // The current item, the module registry and OpenFirma outlive a single test, so whatever is
    // left in them would reach the next one. Both module names are unregistered even after tests
    // that registered neither.
    void TearDown() override
    {
        // The flag is set only after the extension was created on the server; with local files
        // nothing is dropped.
        if (checkerInstalled)
            TDatabase(ldata()).ExecSQL(QStringLiteral("DROP EXTENSION amcheck"));
        SetCurrentUdrzbaItem(nullptr);
        TUdrzbaModules::Unregister(QStringLiteral("dmL"));
        TUdrzbaModules::Unregister(QStringLiteral("dmC"));
        TUdrzbaModules::OpenFirma.Reset();
    }
    QString ldata() const { return shared + QStringLiteral("/LDATA/S"); }
    QString cdata() const { return shared + QStringLiteral("/CDATA/S"); }

    // Rows written by a connection whose collation sorts the other way round: the index on the names
    // no longer agrees with the rows.
    void breakIndexOfLAdresy()
    {
        // The two storages need different damage: a local file accepts a connection with its own
        // collations, while the server's index has to be cut off from new rows.
        if (TestServer::Active())
            return breakIndexOfLAdresyOnServer();
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open((ldata() + QStringLiteral("/tables.sqlite")).toUtf8().constData(), &raw), SQLITE_OK);
        // SQLite passes lengths in bytes and does not promise terminated text, hence the explicit
        // length halved into UTF-16 units: 10 bytes are 5 units. The lambda captures nothing
        // because it must convert to a plain function pointer.
        const auto reversed = [](void *, int la, const void *a, int lb, const void *b) {
            return -QString::compare(QString::fromUtf16(static_cast<const char16_t *>(a), la / 2),
                                     QString::fromUtf16(static_cast<const char16_t *>(b), lb / 2));
        };
        // A collation belongs to one connection. The names have to match those the table was
        // created with, so that these inserts place their index entries by the reversed order
        // while other connections go on reading by the proper one.
        for (const char *name : {"CS", "CS_CI"})
            sqlite3_create_collation(raw, name, SQLITE_UTF16, nullptr, reversed);
        // Keys 13 to 20 follow the twelve rows from SetUp and bring the table to 20.
        for (int i = 13; i <= 20; ++i) {
            const QByteArray sql =
                QStringLiteral("INSERT INTO LADRESY (Kod, Nazev) VALUES (%1, 'Zz %1')").arg(i).toUtf8();
            ASSERT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(raw);
    }

    // On the server: rows written while the index on the names took no new entries, so the index no
    // longer holds every row. The server's own checker, installed in the database, finds that.
    void breakIndexOfLAdresyOnServer()
    {
        // Works in three steps: find the index, switch off its upkeep, insert, and switch it on
        // again. The index then looks ready for use but lacks the eight new rows.
        TDatabase l(ldata());
        l.ExecSQL(QStringLiteral("CREATE EXTENSION IF NOT EXISTS amcheck SCHEMA public"));
        // Set right after the statement succeeded, so an early return further down still lets
        // TearDown drop the extension.
        checkerInstalled = true;
        QString index;
        // The name on the server need not be exactly ixNazev, so the index is found by a part of
        // its name in either case.
        for (const QString &name : l.IndexNames(QStringLiteral("main"), QStringLiteral("LADRESY")))
            if (name.contains(QStringLiteral("ixNazev"), Qt::CaseInsensitive))
                index = name;
        ASSERT_FALSE(index.isEmpty());
        // PostgreSQL skips an index with indisready off when it inserts rows. Schema and index
        // name are both compared, because the same index name may exist in several schemas.
        const QString switchIndex =
            QStringLiteral("UPDATE pg_index SET indisready = ? WHERE indexrelid = (SELECT c.oid FROM pg_class c "
                           "JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.nspname = current_schema() AND c.relname = ?)");
        l.ExecSQL(switchIndex, {false, index});
        for (int i = 13; i <= 20; ++i)
            l.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Kod, Nazev) VALUES (?, ?)"),
                      {i, QStringLiteral("Zz %1").arg(i)});
        // Without this the index would stay marked as not ready, and the damage would be a visible
        // flag instead of rows absent from an index in use.
        l.ExecSQL(switchIndex, {true, index});
    }

    // Declared before the item, and members are destroyed in reverse order, so the folder is
    // removed only after the item is gone.
    QTemporaryDir root;
    QString shared, local;
    std::unique_ptr<CountingFirmaItem> item;
    QStringList log, messages;
    bool checkerInstalled = false;
};

// Shows which options count together. Without Repair the other two change nothing: both are set in
// the first case and the mode is still 0. NoVerify matters only along with RebuildAll: with Repair
// and NoVerify alone the mode is 1, with all three it is 3.
TEST(UdrzbaOptions, RepairModes)
{
    struct Case
    {
        const char *name;
        bool repair, rebuildAll, noVerify;
        int mode;
    } cases[] = {
        {"check only", false, true, true, 0},
        {"repair the damaged", true, false, true, 1},
        {"rebuild all and verify", true, true, false, 2},
        {"rebuild all without verifying", true, true, true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TUdrzbaOptions o;
        o.Repair = c.repair;
        o.RebuildAll = c.rebuildAll;
        o.NoVerify = c.noVerify;
        EXPECT_EQ(UdrzbaRepairMode(o), c.mode) << c.repair << c.rebuildAll << c.noVerify;
    }
}

// Follows a run that finds nothing, from the folder list through the tables to the check modules.
// Execute returns false here because nobody stopped it.
TEST_F(Udrzba, AHealthyRunVisitsEveryFolderAndTableThenTheChecks)
{
    EXPECT_EQ(item->TableFolders(),
              (QStringList{QFileInfo(ldata()).canonicalFilePath(), QFileInfo(cdata()).canonicalFilePath()}));
    QStringList order;
    // Registered in the opposite order to the one expected below, which proves that the order of
    // registration does not decide which module runs first. Only the first of the four callbacks
    // is filled; the rest stay empty.
    TUdrzbaModules::Register(QStringLiteral("dmC"), {[&](TUdrzbaItem &) { order << "dmC"; }, {}, {}, {}});
    TUdrzbaModules::Register(QStringLiteral("dmL"), {[&](TUdrzbaItem &) { order << "dmL"; }, {}, {}, {}});
    TUdrzbaModules::OpenFirma = [&](qint32 id, QString &) {
        order << QStringLiteral("open %1").arg(id);
        return true;
    };
    TUdrzbaOptions options;
    options.Repair = true;
    options.Pack = true;

    EXPECT_FALSE(item->Execute(options));
    // Tables appear without their .DB, and tables.sqlite closes the list of each folder.
    EXPECT_EQ(log, (QStringList{"folder LDATA/S", "table LADRESY", "table LTEXTY", "table tables.sqlite",
                                "folder CDATA/S", "table CDENIK", "table tables.sqlite"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    // The company is opened once, before the first module, and with the item's own id.
    EXPECT_EQ(order, (QStringList{"open 7", "dmL", "dmC"}));
    EXPECT_EQ(item->RebuildState(), usFinished);
    EXPECT_EQ(item->RebuildResult(), rrNone);
    EXPECT_EQ(item->CheckState(), usFinished);
    EXPECT_EQ(item->GetStatus(), usFinished);
    EXPECT_EQ(item->GetDurationText(), QStringLiteral("00:00:00"));
}

// The stop comes in the first table of the first folder, so neither LTEXTY nor CDATA/S may show up
// in the log and the registered module must not be called.
TEST_F(Udrzba, AStopAnsweredByTheProgressEventEndsTheRun)
{
    int checks = 0;
    TUdrzbaModules::Register(QStringLiteral("dmL"), {[&](TUdrzbaItem &) { ++checks; }, {}, {}, {}});
    // The return value is the request to stop: true as soon as this text arrives, false for other
    // progress.
    item->OnProgress = [](TUdrzbaItem &, int, const QString &text) {
        return text == QStringLiteral("načítám záznamy");
    };
    TUdrzbaOptions options;
    options.Repair = true;

    EXPECT_TRUE(item->Execute(options));
    EXPECT_EQ(item->RebuildState(), usStopped);
    EXPECT_EQ(messages, QStringList{"Proces byl přerušen uživatelem"});
    EXPECT_EQ(log, (QStringList{"folder LDATA/S", "table LADRESY"}));
    EXPECT_EQ(checks, 0);
    EXPECT_FALSE(item->IsStatusOk());
}

// Three runs over the same data: the first finds the damage, the second mends it, and the third,
// with the first one's options, must stay silent. The last run is the proof that the repair
// reached the data and not just the report.
TEST_F(Udrzba, ADamagedIndexIsReportedInVerifyModeAndRepairedInRebuildMode)
{
    breakIndexOfLAdresy();
    TUdrzbaOptions verifyOnly;
    item->Execute(verifyOnly);
    ASSERT_GE(messages.size(), 2);
    // The row count comes first, 12 + 8 = 20, and the finding that names the index follows it.
    EXPECT_EQ(messages.at(0), QStringLiteral("LADRESY: záznamů: 20"));
    EXPECT_TRUE(messages.at(1).contains(QStringLiteral("ixNazev"), Qt::CaseInsensitive))
        << messages.at(1).toStdString();
    EXPECT_EQ(item->RebuildResult(), rrFindings);

    // The recorder only appends, so it is emptied between runs to keep the findings of one out of
    // the next.
    messages.clear();
    TUdrzbaOptions rebuild;
    rebuild.Repair = true;
    item->Execute(rebuild);
    // Only the last message is compared, because the repair may report other things before it.
    EXPECT_EQ(messages.last(), QStringLiteral("LADRESY: Chyby opraveny (záznamů: 20)"));

    messages.clear();
    item->Execute(verifyOnly);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// Combines all three options, which is mode 3. The damage must vanish without being mentioned, and
// the second run, which only verifies, confirms it.
TEST_F(Udrzba, RebuildAllWithoutVerifyingReportsNothingButRepairs)
{
    breakIndexOfLAdresy();
    TUdrzbaOptions options;
    options.Repair = options.RebuildAll = options.NoVerify = true;
    QStringList texts;
    // Empty texts are left out of the comparison. Returning false lets the run go on.
    item->OnStatusText = [&](TUdrzbaItem &, const QString &text) {
        if (!text.isEmpty())
            texts << text;
        return false;
    };
    item->Execute(options);
    // Only where the data were copied before the rebuild, once per folder.
    ASSERT_EQ(messages.size(), 2) << messages.join(u'\n').toStdString();
    for (const QString &message : std::as_const(messages))
        EXPECT_TRUE(message.contains(QStringLiteral("Data před opravou uložena do souboru"))) << message.toStdString();
    messages.clear();
    // One text per table, two in LDATA/S and one in CDATA/S, whether or not the table was damaged.
    EXPECT_EQ(texts, (QStringList{"Rekonstruuji ...", "Rekonstruuji ...", "Rekonstruuji ..."}));

    TUdrzbaOptions verifyOnly;
    item->Execute(verifyOnly);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// The other program of the test below: holds the folder named by the environment under Jana's name
// until the parent ends it.
TEST(OtherProgram, DISABLED_HoldFolder)
{
    // The DISABLED_ prefix keeps this out of an ordinary run; if disabled tests are switched on by
    // hand, the unset variable makes it skip instead of waiting for input.
    const QString folder = qEnvironmentVariable("TOVREL_HELD_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the maintenance tests";
    const TLockManager held(folder, QStringLiteral("Jana"));
    // Sent only after the lock object exists, so a parent that waits for it finds the folder
    // already held.
    ChildProcess::reply("READY");
    std::string line;
    // Ends on "quit" and also when the input closes, so the child does not wait forever once its
    // parent is gone.
    while (std::getline(std::cin, line) && line != "quit") {
    }
}

// Counterpart of the next test: a lock on the second folder taken within this process must not
// count as foreign use, even under another name.
TEST_F(Udrzba, TheProgramsOwnConnectionsDoNotHoldTheData)
{
    const TLockManager own(cdata(), QStringLiteral("Správce"));
    TUdrzbaOptions options;
    options.Repair = true;
    item->Execute(options);
    EXPECT_EQ(item->RebuildResult(), rrNone);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// The first folder is free, yet nothing may be logged for it: use of the data is checked for all
// folders before work on any begins. Otherwise the company would end up half repaired.
TEST_F(Udrzba, DataHeldByAnotherProgramInTheSecondFolderStopsTheWholeItem)
{
    ChildProcess other(QStringLiteral("OtherProgram.DISABLED_HoldFolder"),
                       {{QStringLiteral("TOVREL_HELD_FOLDER"), cdata()}});
    // Without waiting for the child, the run could begin before the folder is held.
    ASSERT_TRUE(other.ready());
    TUdrzbaOptions options;
    options.Repair = true;
    item->Execute(options);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(item->RebuildResult(), rrDataInUse);
    EXPECT_EQ(
        messages,
        QStringList{
            QStringLiteral("K datům %1 přistupuje jiný program (Jana).").arg(QFileInfo(cdata()).canonicalFilePath())});
    EXPECT_EQ(item->CheckState(), usNotStarted);
}

// Two passes in one module: the first collects a warning and an error by hand, the second ends in
// an exception. The exception must become a critical entry of its own pass and leave the counts of
// the first intact.
TEST_F(Udrzba, ACheckPassFromARegisteredModule)
{
    QList<int> pumpsAtStep;
    TUdrzbaModules::Register(QStringLiteral("dmL"),
                             {[&](TUdrzbaItem &it) {
                                  ASSERT_TRUE(it.IsStatusOk());
                                  RunCheckPass(it, QStringLiteral("Kontrola adres"), [&](TCheckPassLists &lists) {
                                      // SetCheckTotal and StepCheck answer true when the pass
                                      // should end, so the body returns at once in both cases.
                                      if (it.SetCheckTotal(QStringLiteral("Kontrola adres"), QString(), 250))
                                          return;
                                      for (int i = 1; i <= 6; ++i) {
                                          if (i == 2)
                                              lists.Warnings << QStringLiteral("Adresa 2 nemá PSČ");
                                          if (i == 5)
                                              lists.Errors << QStringLiteral("Adresa 5 nemá název");
                                          // Read just before the step, so turns given earlier in
                                          // the run do not enter the difference.
                                          const int before = item->pumps;
                                          if (it.StepCheck(QStringLiteral("Kontrola adres"), QString()))
                                              return;
                                          pumpsAtStep << item->pumps - before;
                                      }
                                  });
                                  RunCheckPass(it, QStringLiteral("Přepočet"), [](TCheckPassLists &) {
                                      throw Exception(QStringLiteral("Tabulka LADRESY je poškozená"));
                                  });
                              },
                              {},
                              {},
                              {}});
    QStringList ends;
    // Each pass is noted as warnings/errors/critical texts: "1/1/" is one of each of the first two
    // and no critical one.
    item->OnCheckEnd = [&](TUdrzbaItem &, const QStringList &w, const QStringList &e, const QStringList &c, qint64) {
        ends << QStringLiteral("%1/%2/%3").arg(w.size()).arg(e.size()).arg(c.join(u'|'));
    };
    TUdrzbaOptions options;
    options.Repair = options.CheckRecords = true;
    item->Execute(options);

    // A total of 250 gives the event loop a turn at every second step.
    EXPECT_EQ(pumpsAtStep, (QList<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(ends, (QStringList{"1/1/", "0/0/Tabulka LADRESY je poškozená"}));
    EXPECT_EQ(item->WarningCount(), 1);
    EXPECT_EQ(item->ErrorCount(), 1);
    EXPECT_EQ(item->CriticalCount(), 1);
    EXPECT_EQ(item->CheckResult(), crCritical);
    // A critical pass does not count as a break: the checks still reach their end.
    EXPECT_EQ(item->CheckState(), usFinished);
}

// Opens the pass with BeginCheck directly, because RunCheckPass would pair begin and end by itself
// and no overlap could arise.
TEST_F(Udrzba, AStopFromTheCheckStepAndAnUnfinishedPass)
{
    int secondModule = 0;
    TUdrzbaModules::Register(QStringLiteral("dmL"),
                             {[&](TUdrzbaItem &it) {
                                  TCheckPassLists *lists = it.BeginCheck(QStringLiteral("Kontrola"));
                                  ASSERT_NE(lists, nullptr);
                                  // The refused call returns null and also spoils the item's
                                  // status, which the next line relies on.
                                  EXPECT_EQ(it.BeginCheck(QStringLiteral("Další")), nullptr); // the first is still open
                                  EXPECT_FALSE(it.IsStatusOk());
                                  it.SetCheckTotal(QStringLiteral("Kontrola"), QString(), 10);
                                  EXPECT_TRUE(it.StepCheck(QStringLiteral("Kontrola"), QString()));
                                  // One call is enough, since the second pass was never opened.
                                  it.EndCheck();
                              },
                              {},
                              {},
                              {}});
    TUdrzbaModules::Register(QStringLiteral("dmC"), {[&](TUdrzbaItem &) { ++secondModule; }, {}, {}, {}});
    item->OnCheckStep = [](TUdrzbaItem &, const QString &, const QString &, int) { return true; };
    TUdrzbaOptions options;
    EXPECT_TRUE(item->Execute(options));
    // The overlap remains the result although a stop was requested after it, and the second module
    // is no longer called.
    EXPECT_EQ(item->CheckResult(), crPassOverlap);
    EXPECT_EQ(secondModule, 0);
    EXPECT_TRUE(messages.contains(QStringLiteral("Nebyla dokončena předchozí část údržby")));
}

// The text filled in by OpenFirma reaches the messages unchanged, and the refusal shows in the
// check result while the check state stays at not started.
TEST_F(Udrzba, ACompanyThatCannotBeOpenedEndsWithoutChecks)
{
    TUdrzbaModules::OpenFirma = [](qint32, QString &message) {
        message = QStringLiteral("Firmu nelze otevřít.");
        return false;
    };
    item->Execute(TUdrzbaOptions{});
    EXPECT_EQ(item->CheckResult(), crNoFirma);
    EXPECT_EQ(item->CheckState(), usNotStarted);
    EXPECT_EQ(messages, QStringList{"Firmu nelze otevřít."});
}

// Calls the two handlers directly with hand-made records, so that texts, levels and percentages
// can be checked without producing real damage.
TEST_F(Udrzba, EngineReportsBecomeProtocolLinesAndLevels)
{
    TCallbackRecord r;
    r.TableName = QStringLiteral("Ladresy");
    r.Extension = QStringLiteral(".DB");
    r.Phase = rpVerify;
    r.State = rsMessage;
    // With -1 no record count is appended to the message.
    r.RecordCount = -1;
    r.Code = VerifyUnrepairable;
    r.Text = QStringLiteral("Poškozená hlavička");
    item->HandleStatus(r);
    EXPECT_EQ(messages, QStringList{"Ladresy.DB: Poškozená hlavička"});
    // The start of another table comes before the result is read, so the level of the first table
    // has to survive the change of table.
    r.TableName = QStringLiteral("LTEXTY");
    r.State = rsStart;
    item->HandleStatus(r);
    EXPECT_EQ(item->RebuildResult(), rrUnrepairable);

    // Starts outside the range of percentages, so a handler that never called the event would be
    // noticed.
    int percent = -1;
    QString text;
    item->OnProgress = [&](TUdrzbaItem &, int p, const QString &t) {
        percent = p;
        text = t;
        return false;
    };
    TProgressRecord p;
    // The position is taken from the end of the engine's text and set against the record count:
    // 123 of 246 is 50 percent.
    p.RecordCount = 246;
    p.Message = QStringLiteral("Records appended 123");
    item->HandleProgress(pkMessage, p);
    EXPECT_EQ(percent, 50);
    EXPECT_EQ(text, QStringLiteral("připojuji záznamy"));
    p.Part = ppIndex;
    // Indexes are counted from zero in the record and from one in the text, so 1 is shown as
    // "index 2".
    p.IndexNumber = 1;
    item->HandleProgress(pkPartBegin, p);
    EXPECT_EQ(text, QStringLiteral("index 2"));
    p.Part = ppOther;
    // The beginning of a part reports 0; the 30 carried by the record is not passed on.
    p.Percent = 30;
    item->HandleProgress(pkPartBegin, p);
    EXPECT_EQ(percent, 0);
}

// What the repair of a table reports: where the copy went and what was kept are no findings; a row it
// could not read is lost as surely as unrepairable damage; a table mended is a finding.
struct RebuildReportRow
{
    // Becomes part of the test's name, where GoogleTest allows no spaces, hence the joined words.
    const char *name;
    int state;
    int code;
    const char *text;
    int result;
};

class RebuildReports : public Udrzba, public testing::WithParamInterface<RebuildReportRow>
{};

// Sends one report for LADRESY and then the start of LTEXTY, so that the first table is over when
// the item's result is read. The text must come through as it is in every case; only the result
// differs.
TEST_P(RebuildReports, SetTheTablesResult)
{
    const RebuildReportRow &row = GetParam();
    TCallbackRecord r;
    r.TableName = QStringLiteral("LADRESY");
    r.Phase = rpRebuild;
    r.State = row.state;
    r.Code = row.code;
    r.Text = QString::fromUtf8(row.text);
    item->HandleStatus(r);
    r.TableName = QStringLiteral("LTEXTY");
    r.State = rsStart;
    item->HandleStatus(r);
    EXPECT_EQ(messages, QStringList{QStringLiteral("LADRESY: ") + QString::fromUtf8(row.text)});
    EXPECT_EQ(item->RebuildResult(), row.result);
}

INSTANTIATE_TEST_SUITE_P(
    Rebuild, RebuildReports,
    testing::Values(
        RebuildReportRow{"copyAside", rsMessage, 0, "Data před opravou uložena do souboru /x/PREDOPRAVOU/a.sqlite",
                         rrNone},
        RebuildReportRow{"rowsKept", rsMessage, 0, "Čitelné záznamy zkopírovány do nové tabulky: 1815", rrNone},
        RebuildReportRow{"rowLost", rsMessage, VerifyUnrepairable, "Záznam nelze přečíst: Kod=388", rrUnrepairable},
        RebuildReportRow{"mended", rsEnd, 0, "Chyby opraveny", rrFindings}),
    [](const auto &info) { return std::string(info.param.name); });

// Saves the same lines twice and then once more with the folder gone, to cover the name, the
// avoidance of an existing file and the failure.
TEST_F(Udrzba, TheProtocolIsSavedAsRtfInTheWorkFolder)
{
    TBoPrgParam param{root.path(), {QStringLiteral("tovrel"), root.path()}};
    ASSERT_TRUE(QDir().mkpath(GetRunWorkDir()));
    // The second line holds braces and a backslash, which RTF would take for its own syntax unless
    // they are escaped.
    const QStringList lines{QStringLiteral("Protokol o údržbě dat Pekárna: Novák"), QStringLiteral("{C:\\DATA}")};
    ASSERT_TRUE(item->SaveProtocol(lines));
    // The colon of the company name is dropped, as Windows file names cannot hold one, while its
    // accented letters stay.
    EXPECT_EQ(item->ProtocolFile(), GetRunWorkDir() + QStringLiteral("/Protokol o udrzbe dat Pekárna Novák.RTF"));
    QFile file(item->ProtocolFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("Protokol o \\u250?dr\\u382?b\\u283? dat Pek\\u225?rna: Nov\\u225?k\\par"));
    EXPECT_TRUE(rtf.contains("\\{C:\\\\DATA\\}\\par"));

    // The first file still exists, so the second gets "(2)" and does not overwrite it.
    ASSERT_TRUE(item->SaveProtocol(lines));
    EXPECT_EQ(item->ProtocolFile(), GetRunWorkDir() + QStringLiteral("/Protokol o udrzbe dat Pekárna Novák (2).RTF"));

    // SaveProtocol does not create the folder itself. After the failure the path must be empty, or
    // it would still point to the earlier file.
    QDir(GetRunWorkDir()).removeRecursively();
    EXPECT_FALSE(item->SaveProtocol(lines));
    EXPECT_TRUE(item->ProtocolFile().isEmpty());
}

// An empty list has to answer 0 to each sum, and a list with one item has to give that item's own
// values.
TEST(UdrzbaItems, SumsAndOwnership)
{
    TUdrzbaItems empty;
    EXPECT_EQ(empty.GetStatus(), 0);
    EXPECT_EQ(empty.GetCheckResult(), 0);
    EXPECT_EQ(empty.GetErrorCount(), 0);

    QTemporaryDir root;
    // Lives on the stack, so a list that deleted it would free memory that never came from the
    // heap.
    TUdrzbaDataPrgItem a(root.path(), root.path());
    EXPECT_EQ(a.Name(), QStringLiteral("Data programu"));
    EXPECT_TRUE(a.TableFolders().isEmpty());
    a.SetRebuildResult(rrFindings);
    a.SetCheckState(usStopped);
    {
        TUdrzbaItems list;
        list.Add(&a);
        EXPECT_EQ(list.GetStatus(), usStopped);
        EXPECT_EQ(list.GetRebuildResult(), rrFindings);
    }
    EXPECT_EQ(a.GetStatus(), usStopped); // a list that does not own its items leaves them alive
    EXPECT_FALSE(a.IsStatusOk());
}

} // namespace
