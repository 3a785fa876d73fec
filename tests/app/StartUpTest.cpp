/*
 * Runs the whole program start on temporary folders and checks what it asks, opens, stores and
 * clears away. Most cases go through run(), whose hook looks at the living program and then stops
 * it before the message loop, so that the normal clean-up still follows. What one run leaves in
 * the root is the input of the next, which is how restarts, updates, crashes and damage are tried.
 * Cases that need the message loop call RunProgram themselves, and those that need signals use a
 * child process that reports when it is ready.
 */
#include "TestCompany.h"

#include "app/AgendaRegistry.h"
#include "app/DataModuleFactories.h"
#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/StartUp.h"
#include "app/dataforms/QFAbsDb.h"
#include "app/map/TfmGrMapa.h"
#include "app/users/TfmLogon.h"
#include "data/DataModG.h"
#include "data/DataModuleContext.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/rights/CommonRights.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/EngineAccess.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Registry.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"
#include "tests/support/TestServer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include <csignal>

namespace {

// The program started on a temporary root, stopped before its message loop.
class StartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no case works on a folder
        // that was not created.
        ASSERT_TRUE(root.isValid());
        messages.emplace();
        // The image a first start builds, in place: building it is not what these cases test.
        CopyDataImage(root.path());
    }

    // On the fixture's root unless another one is given.
    int run(std::function<void()> inLoop = {}, const QString &onRoot = {})
    {
        const QString at = onRoot.isEmpty() ? root.path() : onRoot;
        // Cleared for each run, because several cases start the program more than once and would
        // otherwise see the result of an earlier start.
        loopReached = false;
        TStartUpHooks hooks;
        // The hook refers to local variables of run(). That holds because RunProgram returns
        // before run() does.
        hooks.BeforeMessageLoop = [&] {
            loopReached = true;
            if (inLoop)
                inLoop();
            // False makes RunProgram skip the message loop but not its clean-up, so the marker and
            // the run folders can be checked once run() has returned.
            return false;
        };
        // Emptied so that a start which never finishes its splash leaves no value, instead of the
        // pair of the run before.
        splash.reset();
        hooks.SplashFinished = [this](int position, int maximum) { splash = std::pair{position, maximum}; };
        return RunProgram(at, {QStringLiteral("tovrel"), at}, true, hooks);
    }

    QString dataPrg() const { return root.filePath(QStringLiteral("DATAPRG")); }
    QString cfgFile() const { return root.filePath(QStringLiteral("DATAPRG/Tovrel.cfg")); }
    QString crashMarker() const
    {
        TExIniFile ini(cfgFile());
        // An empty text stands for a proper end. A missing file or key gives the same result, so a
        // test that relies on it should also know that the program did start.
        return ini.ReadString(QStringLiteral("AppStarted"), QStringLiteral("Kdy"), QString());
    }
    void setCrashMarker(const QString &when)
    {
        // The folder may not exist yet when a test sets the marker before the first start.
        QDir().mkpath(dataPrg());
        TExIniFile ini(cfgFile());
        ini.WriteString(QStringLiteral("AppStarted"), QStringLiteral("Kdy"), when);
        ini.UpdateFile();
    }
    // The run folders (Pri…, Wrk…) left in the common work folder.
    QStringList runFolders() const
    {
        // A missing WORK folder also gives an empty list, which counts as cleaned up.
        return QDir(root.filePath(QStringLiteral("DATAPRG/WORK"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Declared first and so destroyed last: the folder is removed after the other members are
    // gone.
    QTemporaryDir root;
    // Held in an optional so that emplace() can begin again in the middle of a test: the questions
    // asked so far and the answers still waiting go with the old object.
    std::optional<ScriptedMessages> messages;
    bool loopReached = false;
    std::optional<std::pair<int, int>> splash; // the bar's position and maximum before it is filled
};

TEST_F(StartUpTest, FirstStartOnEmptyRootLogsAdministratorOnAndCleansUp)
{
    ASSERT_TRUE(QDir(dataPrg()).removeRecursively()); // the root as a fresh installation has it
    QString privateDir;
    QString workDir;
    // The checks in the lambda need the running program. The names of its two run folders are
    // carried out in local variables, because they are looked for again after the program has
    // ended.
    EXPECT_EQ(run([&] {
                  EXPECT_TRUE(QFileInfo::exists(PrgParam().GetCfgFileName()));
                  EXPECT_FALSE(PrgParam().GetAppStarted().isEmpty());
                  EXPECT_TRUE(QFileInfo(GetObrazyGDataDir()).isDir());
                  EXPECT_TRUE(CurrentUser().LoggedOn());
                  EXPECT_EQ(CurrentUser().Id(), 1);
                  // Loaded into a separate object from the database, so the check proves that the
                  // user was stored and not merely that one is logged on in memory.
                  TBoUser stored(&DbUser());
                  stored.SetId(1);
                  EXPECT_TRUE(stored.LoadUser()) << "the administrator is stored in the new shared data";
                  // A failed ASSERT inside the lambda leaves the lambda only; the program still
                  // goes through its end, and the checks below still run.
                  ASSERT_NE(MainForm(), nullptr);
                  EXPECT_TRUE(MainForm()->isVisible());
                  EXPECT_EQ(MainForm()->windowTitle(), QStringLiteral("Tovrel 2006"));
                  privateDir = PrgParam().GetPrivateDir();
                  workDir = PrgParam().GetWorkDir();
                  EXPECT_TRUE(QFileInfo(privateDir).isDir());
                  EXPECT_TRUE(QFileInfo(workDir).isDir());
                  // The data modules' context is filled whole, and SQL reaches the run's work folder by its alias.
                  EXPECT_EQ(TSlotBase::UnfilledSlots().filter(QStringLiteral("TDataModuleContext::")), QStringList());
                  // Slot names begin with the context they belong to. An empty result after
                  // filtering by that prefix means that no slot of this context was left unfilled.
                  EXPECT_EQ(TSlotBase::UnfilledSlots().filter(QStringLiteral("TCompanyContext::")), QStringList());
                  EXPECT_EQ(TDatabase::SessionAliasFolder(QStringLiteral("TovrelWork")), QDir::cleanPath(workDir));
              }),
              0);
    // Without this the test could pass with none of the checks in the lambda carried out.
    ASSERT_TRUE(loopReached);
    EXPECT_TRUE(messages->Asked().empty()) << messages->Last().Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(privateDir));
    EXPECT_FALSE(QFileInfo::exists(workDir));
    EXPECT_TRUE(runFolders().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(cfgFile()));
    EXPECT_TRUE(crashMarker().isEmpty());
    // The data image is built with the program data before the splash appears; the bar takes the
    // eleven steps of every start.
    EXPECT_EQ(splash, (std::pair{11, 11}));

    // The second start finds the data of the first and asks nothing.
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(loopReached);
    EXPECT_TRUE(messages->Asked().empty());
    EXPECT_EQ(splash, (std::pair{11, 11}));
}

// "Ano" checks the data with our own maintenance and the start goes on; no external program is sought.
TEST_F(StartUpTest, CrashMarkerQuestion)
{
    struct Case
    {
        const char *name;
        int answer;
        bool runs;
        // Cancel keeps the marker, so the next start would ask again. After No and Yes the program
        // runs and ends properly, which clears it.
        bool markerStays;
        const char *report; // the data check's last word, when it ran
    } cases[] = {
        {"Cancel", IDCANCEL, false, true, nullptr},
        {"No", IDNO, true, false, nullptr},
        {"YesChecksAndStarts", IDYES, true, false, "Kontrola dat skončila, data jsou v pořádku."},
    };
    // The first start must end properly before the loop, so that a marker found later is the one
    // set by the test and not a leftover.
    ASSERT_EQ(run(), 0); // the data the check goes over
    messages.emplace();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setCrashMarker(QStringLiteral("1.2.2024 8:00:00"));
        // A single answer is enough: with Yes a second message follows, but it is the report of
        // the check and no question.
        messages->Answer(c.answer);
        run();
        EXPECT_EQ(loopReached, c.runs);
        ASSERT_FALSE(messages->Asked().empty());
        const MessageRequest &question = messages->Asked().front();
        EXPECT_EQ(question.Caption, QStringLiteral("Tovrel 2006"));
        EXPECT_NE(question.Text.indexOf(QStringLiteral("Datum posledního spuštění: 1.2.2024 8:00:00")), -1);
        if (c.report) {
            ASSERT_EQ(messages->Asked().size(), 2u);
            EXPECT_EQ(messages->Last().Caption, QStringLiteral("Kontrola dat"));
            EXPECT_EQ(messages->Last().Text, QString::fromUtf8(c.report));
        } else {
            EXPECT_EQ(messages->Asked().size(), 1u);
        }
        EXPECT_EQ(!crashMarker().isEmpty(), c.markerStays);
        EXPECT_TRUE(runFolders().isEmpty());
        // The next row looks at the first question in the list, which has to be its own.
        messages.emplace();
    }
}

// A root copied elsewhere with a configuration that names the original's program data says so at its
// start: Yes takes this root's own data, No keeps the original's and is not asked again.
TEST_F(StartUpTest, ARootWhoseConfigurationPointsOutsideItselfSaysSo)
{
    struct Case
    {
        const char *name;
        int answer;
        bool ownData; // this root's program data are used afterwards
    } cases[] = {
        {"YesTakesItsOwnData", IDYES, true},
        {"NoKeepsTheOriginalsAndAsksNoMore", IDNO, false},
    };
    ASSERT_EQ(run(), 0); // the original root with its data
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir copy;
        QDir().mkpath(copy.filePath(QStringLiteral("DATAPRG")));
        CopyDataImage(copy.path());
        // The configuration comes from a root that has already been started, so apart from the
        // folder changed below it is one the program wrote itself.
        ASSERT_TRUE(QFile::copy(cfgFile(), copy.filePath(QStringLiteral("DATAPRG/Tovrel.cfg"))));
        {
            // as an older program wrote it: the original's folder as it stands
            TExIniFile ini(copy.filePath(QStringLiteral("DATAPRG/Tovrel.cfg")));
            ini.WriteString(QStringLiteral("DataConnect"), QStringLiteral("NetFileDir"), root.path());
            ini.UpdateFile();
        }
        messages.emplace();
        messages->Answer(c.answer);
        run({}, copy.path());
        EXPECT_TRUE(loopReached);
        ASSERT_FALSE(messages->Asked().empty());
        const MessageRequest &question = messages->Asked().front();
        EXPECT_NE(question.Text.indexOf(QStringLiteral("ukazuje na data programu (uživatele a seznam firem) mimo tuto "
                                                       "složku")),
                  -1)
            << question.Text.toStdString();
        EXPECT_NE(question.Text.indexOf(QDir::toNativeSeparators(root.path())), -1);
        const TExIniFile ini(copy.filePath(QStringLiteral("DATAPRG/Tovrel.cfg")));
        // Yes replaces the path by a dot, meaning the root the configuration lies in; No leaves
        // the path to the original untouched.
        EXPECT_EQ(ini.ReadString(QStringLiteral("DataConnect"), QStringLiteral("NetFileDir"), QString()),
                  c.ownData ? QStringLiteral(".") : root.path());
        messages.emplace();
        // The second start gets no scripted answer. It must ask nothing in either case: after Yes
        // because the folder is its own now, after No because the choice is remembered.
        run({}, copy.path());
        EXPECT_TRUE(loopReached);
        EXPECT_TRUE(messages->Asked().empty());
    }
}

// Program-wide data that lost their users or their folder while company data remain stop the start:
// nobody is logged on, nothing is rebuilt over them, and the user may have the data checked.
TEST_F(StartUpTest, DamagedProgramDataStopTheStartWithTheDataCheckOffered)
{
    struct Case
    {
        const char *name;
        int answer;
        const char *text;
    } cases[] = {
        {"UsersTableMissing", IDNO, "chybí uživatelé (tabulka GUSR)"},
        {"ProgramDataFolderMissing", IDYES, "s daty programu (uživatelé, hesla a seznam firem) chybí"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseRoot;
        ASSERT_TRUE(caseRoot.isValid());
        CopyDataImage(caseRoot.path());
        ASSERT_EQ(run(
                      [] {
                          CurrentUser().SetPassword(QStringLiteral("tajne"));
                          ASSERT_EQ(CurrentUser().Save(), 1);
                          // The company is what tells damage from a first start. An empty root is
                          // simply filled with new data, as the first test shows, while here
                          // company data remain and must not be paired with new users.
                          ASSERT_GT(CreateTestFirma(QStringLiteral("Pekárna"), QStringLiteral("PEKARNA")), 0);
                      },
                      caseRoot.path()),
                  0);
        const QString gdata = QDir(caseRoot.path()).filePath(QStringLiteral("DATAPRG/GDATA"));
        if (QString::fromLatin1(c.name) == QLatin1String("UsersTableMissing")) {
            // The connection lives in this block, so it is closed before the program opens the
            // same data again.
            TDatabase db(gdata + QStringLiteral("/S"));
            db.ExecSQL(QStringLiteral("DROP TABLE GUSR"));
        } else {
            ASSERT_TRUE(QDir(gdata).removeRecursively());
        }
        messages.emplace();
        messages->Answer(c.answer);
        // The start fails with 1 for both answers. Accepting the check does not let the program go
        // on here, unlike the damaged tables tested further down.
        EXPECT_EQ(run({}, caseRoot.path()), 1);
        EXPECT_FALSE(loopReached);
        ASSERT_FALSE(messages->Asked().empty());
        const MessageRequest &stop = messages->Asked().front();
        EXPECT_NE(stop.Text.indexOf(QString::fromUtf8(c.text)), -1) << stop.Text.toStdString();
        EXPECT_TRUE(stop.Text.endsWith(QStringLiteral("Chcete nyní spustit kontrolu dat?")));
        // With Yes the report of the check follows the question, which makes two messages; with No
        // the question stays alone.
        EXPECT_EQ(messages->Asked().size(), c.answer == IDYES ? 2u : 1u);
        if (c.answer == IDYES) {
            EXPECT_EQ(messages->Last().Caption, QStringLiteral("Kontrola dat"));
        }
        // The folder that was removed must still be missing: neither the start nor the check may
        // put an empty one in its place and so hide the loss.
        EXPECT_EQ(QFileInfo::exists(gdata), QString::fromLatin1(c.name) == QLatin1String("UsersTableMissing"));
        TExIniFile ini(QDir(caseRoot.path()).filePath(QStringLiteral("DATAPRG/Tovrel.cfg")));
        // The start was refused in an orderly way, so the next one must not take it for a crash.
        EXPECT_TRUE(ini.ReadString(QStringLiteral("AppStarted"), QStringLiteral("Kdy"), QString()).isEmpty());
    }
}

// Overwrites the first pages of a table and of its indexes in a folder's file, as a damaged disk would.
void destroyTable(const QString &folder, const QString &table)
{
    QStringList pages;
    {
        // The page numbers are read in a block of their own, so that the connection is closed
        // before the file is written to behind the engine's back.
        TDatabase db(folder);
        // In SQLite's catalogue a table and its indexes carry the same tbl_name, so one query
        // finds the root pages of both. They arrive as one text, for instance 5,6, which is then
        // split at the commas.
        pages = db.SelectValue(QStringLiteral("SELECT group_concat(rootpage) FROM sqlite_master WHERE tbl_name = ?"),
                               {table})
                    .toString()
                    .split(u',', Qt::SkipEmptyParts);
    }
    // Google Test's fatal assertions need a function that returns void, and they leave this
    // function only; the calling test goes on.
    ASSERT_FALSE(pages.isEmpty());
    QFile file(QDir(folder).filePath(TDatabase::fileName()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite's default page size. It has to match the size used by the file, or the bytes below
    // would land in the middle of other pages.
    constexpr int PageSize = 4096;
    for (const QString &number : std::as_const(pages)) {
        const int page = number.toInt();
        // Page 1 holds the file header and the catalogue; overwriting it would ruin the whole
        // database instead of one table. The check also catches a text that is no number, for
        // which toInt() gives 0.
        ASSERT_GT(page, 1);
        // SQLite counts pages from 1, so page 5 begins at 4 * 4096 = 16384. The offset is computed
        // as qint64 before multiplying.
        ASSERT_TRUE(file.seek(qint64(page - 1) * PageSize));
        // No SQLite tree page starts with the byte 0xFF, so reading the table ends in an error and
        // not in wrong rows.
        file.write(QByteArray(PageSize, '\xFF'));
    }
}

// A damaged table of the program data, found while the data are connected or while the program loads:
// the start offers the data check for the damaged file, names that file, and goes on once the check
// has made it readable again. Declined, the start ends without a marker.
TEST_F(StartUpTest, DamagedProgramDataAreCheckedAndTheStartGoesOn)
{
    if (TestServer::Active())
        GTEST_SKIP() << "the damage is made in the local engine's files";
    struct Case
    {
        const char *name;
        const char *table;
        int answer;
        bool runs;
    } cases[] = {
        {"readWhileConnecting", "GUSRFI", IDYES, true},
        {"readWhileLoading", "GKALEND", IDYES, true},
        {"declined", "GUSRFI", IDNO, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseRoot;
        ASSERT_TRUE(caseRoot.isValid());
        CopyDataImage(caseRoot.path());
        ASSERT_EQ(run({}, caseRoot.path()), 0);
        const QString gdata = QDir(caseRoot.path()).filePath(QStringLiteral("DATAPRG/GDATA/S"));
        destroyTable(gdata, QString::fromLatin1(c.table));
        // Links are resolved because the temporary folder may be reached through one, and the text
        // of the message is compared with the full real path.
        const QString file = QFileInfo(QDir(gdata).filePath(TDatabase::fileName())).canonicalFilePath();
        messages.emplace();
        messages->Answer(c.answer);
        EXPECT_EQ(run({}, caseRoot.path()), c.runs ? 0 : 1);
        EXPECT_EQ(loopReached, c.runs);
        ASSERT_FALSE(messages->Asked().empty());
        const MessageRequest &offer = messages->Asked().front();
        EXPECT_TRUE(offer.Text.startsWith(
            QStringLiteral("Data v souboru %1 jsou poškozena.").arg(QDir::toNativeSeparators(file))))
            << offer.Text.toStdString();
        EXPECT_TRUE(offer.Text.endsWith(QStringLiteral("Chcete nyní spustit kontrolu dat?")));
        if (c.runs) {
            // The offer and the report of the check, in this order.
            ASSERT_EQ(messages->Asked().size(), 2u);
            // what the table held is not known any more: the check says so
            EXPECT_EQ(messages->Last().Caption, QStringLiteral("Kontrola dat"));
            EXPECT_TRUE(messages->Last().Text.startsWith(
                QStringLiteral("Kontrola dat našla poškození, které nelze opravit:\n%1")
                    .arg(QString::fromLatin1(c.table))))
                << messages->Last().Text.toStdString();
        } else {
            EXPECT_EQ(messages->Asked().size(), 1u);
        }
        TExIniFile ini(QDir(caseRoot.path()).filePath(QStringLiteral("DATAPRG/Tovrel.cfg")));
        EXPECT_TRUE(ini.ReadString(QStringLiteral("AppStarted"), QStringLiteral("Kdy"), QString()).isEmpty());
        if (c.runs) {
            messages.emplace();
            // A further start without any scripted answer shows that the repair lasted: the damage
            // is neither met nor asked about again.
            EXPECT_EQ(run({}, caseRoot.path()), 0);
            EXPECT_TRUE(messages->Asked().empty()) << messages->Last().Text.toStdString();
        }
    }
}

TEST_F(StartUpTest, DataOfAnotherVersionRefuseTheStartAndLeaveNoMarker)
{
    ASSERT_EQ(run(), 0);
    {
        TDatabase db(root.filePath(QStringLiteral("DATAPRG/GDATA/S")));
        // Only the major version is changed, to one above the program's own, so the data look as
        // if a newer program had already used them.
        db.ExecSQL(QStringLiteral("UPDATE GVERSION SET VersionMajor = ?"), {99});
    }
    EXPECT_EQ(run(), 1);
    EXPECT_FALSE(loopReached);
    // Just the refusal is shown. Data of another version are not damaged, so no data check is
    // offered.
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Tovrel 2006"));
    EXPECT_TRUE(
        messages->Last().Text.startsWith(QStringLiteral("Program nelze spustit.\nNastavení programu je uloženo v ")));
    EXPECT_NE(messages->Last().Text.indexOf(QStringLiteral("již obsahuje data\npro verzi programu 99.")), -1);
    EXPECT_TRUE(crashMarker().isEmpty());
    EXPECT_TRUE(runFolders().isEmpty());
}

TEST_F(StartUpTest, TheFirstStartAfterAnUpdateTellsOfItOnceAndGivesTheAdministratorTheUpdate)
{
    // Reads the right from a freshly loaded user, so that it sees what the start has stored and
    // not the state of an object already in memory.
    const auto adminUpdateRight = [] {
        TBoUser stored(&DbUser());
        stored.SetId(1);
        EXPECT_TRUE(stored.LoadUser());
        return stored.GetRightState(CommonRights, 7070, 101);
    };
    int release = 0;
    QString version;
    ASSERT_EQ(run([&] {
                  release = PrgParam().GetVersionRelease();
                  version = PrgParam().GetVersion();
                  TBoUser admin(&DbUser());
                  admin.SetId(1);
                  ASSERT_TRUE(admin.LoadUser());
                  // The right is taken away and saved in the first run. When the later start finds
                  // it granted, the grant can have come only from that start.
                  admin.GrantRight(CommonRights, 7070, false, 101);
                  ASSERT_GT(admin.Save(), 0);
              }),
              0);
    EXPECT_TRUE(messages->Asked().empty()) << "new data are no update";
    {
        // the data were last used by an earlier release of this version
        TDatabase db(root.filePath(QStringLiteral("DATAPRG/GDATA/S")));
        // One release lower than the running program, for example 4 when the program is 5, which
        // is the smallest step that counts as an update.
        db.ExecSQL(QStringLiteral("UPDATE GVERSION SET VersionRelease = ?"), {release - 1});
    }
    int rightAtTheLoop = -1;
    EXPECT_EQ(run([&] { rightAtTheLoop = adminUpdateRight(); }), 0);
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Byla provedena aktualizace programu na verzi %1.").arg(version));
    EXPECT_EQ(rightAtTheLoop, rsGranted);
    {
        TDatabase db(root.filePath(QStringLiteral("DATAPRG/GDATA/S")));
        // The start raises the stored release to its own. That makes the message appear once: the
        // next start finds equal numbers and says nothing.
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT VersionRelease FROM GVERSION")).toInt(),
                  release);
    }
    messages.emplace();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(messages->Asked().empty()) << messages->Last().Text.toStdString();
}

TEST_F(StartUpTest, CancelledLogonEndsWithTheWholeCleanUp)
{
    // An administrator without a password is logged on unasked, as in the first test. The password
    // saved here is what makes the next start show the logon dialog.
    ASSERT_EQ(run([] {
                  CurrentUser().SetPassword(QStringLiteral("tajne"));
                  ASSERT_EQ(CurrentUser().Save(), 1);
              }),
              0);

    bool dialogShown = false;
    // Set before the start, because run() does not return while the dialog is open. The timer
    // fires in the first event loop that turns, and that must be the dialog's own.
    QTimer::singleShot(0, [&] {
        auto *logon = qobject_cast<TfmLogon *>(QApplication::activeModalWidget());
        ASSERT_NE(logon, nullptr);
        dialogShown = true;
        logon->btStorno->click();
    });
    // Cancelling the logon is the user's choice and no failure, so the program ends with 0,
    // although it never gets as far as a main window.
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(loopReached);
    EXPECT_EQ(MainForm(), nullptr);
    EXPECT_TRUE(crashMarker().isEmpty());
    EXPECT_TRUE(runFolders().isEmpty());
}

TEST_F(StartUpTest, SecondStartOpensTheCompanyAndTheWindowsOfTheFirst)
{
    QStringList opened;
    // Two agendas are registered but only the cash desk is recorded below, so the second shows
    // that being registered is not enough to be opened.
    for (const char *name : {"TfmCPokladna", "TfmCBanka"}) {
        const QString className = QString::fromLatin1(name);
        RegisterAgenda(
            className, [&opened, className] { opened << className; }, TRestorePlace{140});
    }
    ASSERT_EQ(run([] {
                  const int id = CreateTestFirma(QStringLiteral("Pekárna"), QStringLiteral("PEKARNA"));
                  ASSERT_GT(id, 0);
                  OpenFirmaById(id, true);
                  // Called before the flags are set by hand, so that those flags are the last word
                  // in the file. No such window was really open.
                  MainForm()->WriteStartUp();
                  TExIniFile ini(MainForm()->GetUserIniName());
                  ini.WriteBool(QStringLiteral("StartUp"), QStringLiteral("TfmCPokladna"), true);
                  ini.WriteBool(QStringLiteral("StartUp"), QStringLiteral("TfmGrMapa"), true);
                  ini.UpdateFile();
              }),
              0);
    // The first start had no recorded windows, and opening a company does not open agendas by
    // itself.
    EXPECT_TRUE(opened.isEmpty());

    ASSERT_EQ(run([] {
                  ASSERT_TRUE(IsFirmaOpen());
                  EXPECT_EQ(CurrentFirma()->Oznaceni, QStringLiteral("Pekárna"));
                  EXPECT_EQ(MainForm()->Caption(), QStringLiteral("Tovrel 2006, Pekárna"));
                  // The program map needs no company: the shell's own map is open again.
                  EXPECT_NE(TfmGrMapa::Instance(), nullptr);
              }),
              0);
    EXPECT_TRUE(loopReached);
    EXPECT_TRUE(messages->Asked().empty());
    // Windows not recorded stay closed.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("TfmCPokladna")}));
    // The registry outlives the test, and the registered functions refer to the local list, so
    // they must be taken out before it goes.
    for (const char *name : {"TfmCPokladna", "TfmCBanka"})
        UnregisterAgenda(QString::fromLatin1(name));
}

// Windows come back in the restore order of the form tables, whatever order the modules registered
// them in; a window that needs a company stays closed without one.
TEST_F(StartUpTest, RecordedWindowsComeBackInTheirRestoreOrder)
{
    // Listed out of order on purpose. The first number is the place in the restore order, and the
    // flag after it says whether the window needs a company.
    const struct
    {
        const char *ClassName;
        TRestorePlace Place;
    } windows[] = {
        {"TfmGObce", {301, false}},  {"TfmCPokladna", {140, true}},  {"TfmLDruhy", {111, true}},
        {"TfmSestavy", {13, false}}, {"TfmGKalendar", {300, false}}, {"TfmPohledy", {400, true}},
        {"TfmCPZ", {143, true}},
    };
    QStringList opened;
    for (const auto &window : windows) {
        const QString className = QString::fromLatin1(window.ClassName);
        // The list is captured by reference because all windows share it; the name is copied
        // because it lives for one pass of the loop only.
        RegisterAgenda(
            className, [&opened, className] { opened << className; }, window.Place);
    }
    const auto recordAll = [&windows] {
        TExIniFile ini(MainForm()->GetUserIniName());
        for (const auto &window : windows)
            ini.WriteBool(QStringLiteral("StartUp"), QString::fromLatin1(window.ClassName), true);
        ini.UpdateFile();
    };
    ASSERT_EQ(run([&] {
                  const int id = CreateTestFirma(QStringLiteral("Pekárna"), QStringLiteral("PEKARNA"));
                  ASSERT_GT(id, 0);
                  OpenFirmaById(id, true);
                  MainForm()->WriteStartUp();
                  recordAll();
              }),
              0);
    // What was opened during the preparing run does not count; only the next start is judged.
    opened.clear();

    ASSERT_EQ(run([] { ASSERT_TRUE(IsFirmaOpen()); }), 0);
    // Sorted by place: 13, 111, 140, 143, 300, 301, 400. With a company open none of the seven is
    // left out.
    EXPECT_EQ(opened, (QStringList{"TfmSestavy", "TfmLDruhy", "TfmCPokladna", "TfmCPZ", "TfmGKalendar", "TfmGObce",
                                   "TfmPohledy"}));

    // This start still restores the company and closes it by hand. WriteStartUp then records that
    // none is open, while the window flags are set again.
    ASSERT_EQ(run([&] {
                  CloseFirma();
                  MainForm()->WriteStartUp();
                  recordAll();
              }),
              0);
    // Needed here: the preparing run above found the flags of the run before and opened the
    // windows once more.
    opened.clear();
    ASSERT_EQ(run([] { ASSERT_FALSE(IsFirmaOpen()); }), 0);
    // The three windows whose flag is false, in the order 13, 300, 301. The other four are
    // recorded as well but need a company.
    EXPECT_EQ(opened, (QStringList{"TfmSestavy", "TfmGKalendar", "TfmGObce"}));
    for (const auto &window : windows)
        UnregisterAgenda(QString::fromLatin1(window.ClassName));
}

// An agenda a household does not keep stays closed when the company that comes back is a household.
TEST_F(StartUpTest, AWindowNotKeptInAHouseholdDoesNotComeBackThere)
{
    QStringList opened;
    const struct
    {
        // The third value of the place, given for the second window only, marks an agenda that a
        // household does not keep.
        const char *ClassName;
        TRestorePlace Place;
    } windows[] = {{"TfmCPokladna", {140, true}}, {"TfmCIntDokl", {144, true, true}}};
    for (const auto &window : windows) {
        const QString className = QString::fromLatin1(window.ClassName);
        RegisterAgenda(
            className, [&opened, className] { opened << className; }, window.Place);
    }
    // P is a company with double entry and H a household. Both passes share one root, so the
    // second begins with the company of the first.
    for (const char *kind : {"P", "H"}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(run([&] {
                      const QString name = QStringLiteral("Firma ") + QString::fromLatin1(kind);
                      const int id = CreateTestFirma(name, QStringLiteral("FIRMA") + QString::fromLatin1(kind),
                                                     QString::fromLatin1(kind));
                      ASSERT_GT(id, 0);
                      OpenFirmaById(id, true);
                      MainForm()->WriteStartUp();
                      TExIniFile ini(MainForm()->GetUserIniName());
                      // Both windows are recorded for both kinds, so a window that stays away does
                      // so because of the kind of company.
                      for (const auto &window : windows)
                          ini.WriteBool(QStringLiteral("StartUp"), QString::fromLatin1(window.ClassName), true);
                      ini.UpdateFile();
                  }),
                  0);
        opened.clear();
        ASSERT_EQ(run([] { ASSERT_TRUE(IsFirmaOpen()); }), 0);
        // Wrapped in a string_view to compare the letters; comparing the bare pointers would not
        // look at the text.
        EXPECT_EQ(opened, std::string_view(kind) == "H"
                              ? QStringList{QStringLiteral("TfmCPokladna")}
                              : (QStringList{QStringLiteral("TfmCPokladna"), QStringLiteral("TfmCIntDokl")}));
    }
    for (const auto &window : windows)
        UnregisterAgenda(QString::fromLatin1(window.ClassName));
}

// An agenda kept by one kind of books only comes back in a company of that kind and stays closed in any
// other; the cash desk, kept by every kind here, always comes back beside it.
TEST_F(StartUpTest, AWindowOfOneKindOfBooksComesBackOnlyInSuchACompany)
{
    QStringList opened;
    const struct
    {
        const char *name;
        const char *ClassName;
        TRestorePlace Place;
        const char *kind;
        bool comesBack;
    } rows[] = {
        {"closing operations, single entry", "TfmCUzavOp", {.Order = 146, .OnlySingleEntry = true}, "J", true},
        {"closing operations, double entry", "TfmCUzavOp", {.Order = 146, .OnlySingleEntry = true}, "P", false},
        {"closing operations, household", "TfmCUzavOp", {.Order = 146, .OnlySingleEntry = true}, "H", false},
        {"readings, household", "TfmKSpotreby", {.Order = 253, .OnlyHousehold = true}, "H", true},
        {"readings, single entry", "TfmKSpotreby", {.Order = 253, .OnlyHousehold = true}, "J", false},
        {"readings, double entry", "TfmKSpotreby", {.Order = 253, .OnlyHousehold = true}, "P", false},
    };
    const QString cashDesk = QStringLiteral("TfmCPokladna");
    RegisterAgenda(cashDesk, [&opened, cashDesk] { opened << cashDesk; }, TRestorePlace{.Order = 140});
    int n = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString className = QString::fromLatin1(row.ClassName);
        RegisterAgenda(className, [&opened, className] { opened << className; }, row.Place);
        // The rows share one root, so each gets a company of its own, OBNOVA1 to OBNOVA6.
        const QString code = QStringLiteral("OBNOVA%1").arg(++n);
        ASSERT_EQ(run([&] {
                      const int id = CreateTestFirma(QStringLiteral("Firma ") + code, code, QString::fromLatin1(row.kind));
                      ASSERT_GT(id, 0);
                      OpenFirmaById(id, true);
                      MainForm()->WriteStartUp();
                      TExIniFile ini(MainForm()->GetUserIniName());
                      ini.WriteBool(QStringLiteral("StartUp"), cashDesk, true);
                      ini.WriteBool(QStringLiteral("StartUp"), className, true);
                      ini.UpdateFile();
                  }),
                  0);
        opened.clear();
        ASSERT_EQ(run([] { ASSERT_TRUE(IsFirmaOpen()); }), 0);
        // The order follows the places as well: 140 for the cash desk comes before 146 and 253.
        // The cash desk also proves that windows were being restored at all when the other one is
        // missing.
        EXPECT_EQ(opened, row.comesBack ? (QStringList{cashDesk, className}) : QStringList{cashDesk});
        UnregisterAgenda(className);
    }
    UnregisterAgenda(cashDesk);
}

TEST_F(StartUpTest, StartUpCompanyThatCannotBeOpenedHereStartsWithoutOne)
{
    // The root holds no company, so 999 is a well-formed number without a company behind it, while
    // 0 and -1 are no numbers of one.
    for (const int firmaId : {-1, 0, 999}) {
        SCOPED_TRACE(firmaId);
        ASSERT_EQ(run([firmaId] {
                      TExIniFile ini(MainForm()->GetUserIniName());
                      ini.WriteInteger(QStringLiteral("StartUp"), QStringLiteral("FirmaId"), firmaId);
                      ini.UpdateFile();
                  }),
                  0);
        ASSERT_EQ(run([] { EXPECT_FALSE(IsFirmaOpen()); }), 0);
        // The missing company is passed over silently: neither the run that wrote the number nor
        // the start that read it asked anything.
        EXPECT_TRUE(messages->Asked().empty());
    }
}

// The main window's title names the program once: no display name is given that the window system
// would append to every title (it follows the application's name instead).
TEST_F(StartUpTest, TheProgramNameIsNotAppendedToWindowTitles)
{
    ASSERT_EQ(run([] {
                  EXPECT_EQ(MainForm()->windowTitle(), QStringLiteral("Tovrel 2006"));
                  const QString name = QCoreApplication::applicationName();
                  // Qt returns the application's name for a display name that was never set.
                  // Changing the one and finding the other changed proves that none was set.
                  QCoreApplication::setApplicationName(QStringLiteral("jiný název"));
                  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("jiný název"));
                  // The name belongs to the whole process, so it is put back for the rest of this
                  // run and for later tests.
                  QCoreApplication::setApplicationName(name);
              }),
              0);
}

TEST_F(StartUpTest, ClosingTheMainWindowEndsTheMessageLoopAndRecordsTheOpenWindows)
{
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [] {
        // The timer fires once the message loop turns, so the window is opened and closed inside
        // the loop and not before it.
        QTimer::singleShot(0, [] {
            OpenAgenda(QStringLiteral("TfmUzivatele"));
            MainForm()->Close();
        });
        // True lets RunProgram enter its message loop. The helper run() cannot be used here, since
        // its hook answers false.
        return true;
    };
    ASSERT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
    EXPECT_TRUE(crashMarker().isEmpty());
    EXPECT_TRUE(runFolders().isEmpty());

    QStringList opened;
    // The next start finds the window by what closing recorded. If no child is active the list
    // stays empty and the comparison fails, with no null pointer followed.
    ASSERT_EQ(run([&opened] {
                  if (MainForm()->MdiArea()->ActiveMdiChild())
                      opened << QString::fromLatin1(MainForm()->MdiArea()->ActiveMdiChild()->metaObject()->className());
              }),
              0);
    EXPECT_EQ(opened, QStringList{QStringLiteral("TfmUzivatele")});
}

// The program of the test below, in a process of its own: started on the root the environment names,
// with a window open, it says READY from its message loop and runs until it is ended.
TEST(StartUpChild, DISABLED_RunUntilEnded)
{
    // The DISABLED_ prefix keeps Google Test from running this case in an ordinary pass. The
    // parent test starts it by its full name and passes the root through the environment.
    const QString root = qEnvironmentVariable("TOVREL_CHILD_ROOT");
    ScriptedMessages messages;
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [] {
        QTimer::singleShot(0, [] {
            OpenAgenda(QStringLiteral("TfmUzivatele"));
            // Sent from inside the message loop and after the window is open, so that the parent's
            // signal meets a program that is fully running.
            ChildProcess::reply("READY");
        });
        return true;
    };
    // Reached only when a signal ends the loop in an orderly way. The result and the check for
    // questions go into the outcome of this process, which the parent reads.
    EXPECT_EQ(RunProgram(root, {QStringLiteral("tovrel"), root}, true, hooks), 0);
    EXPECT_TRUE(messages.Asked().empty());
}

// A data window over the program's list of banks.
class BanksWindow : public TfmAbsDb
{
public:
    // The table stays with its owner; the window holds just a data source pointing to it and
    // registers that source with the base class. The table must therefore outlive the window.
    explicit BanksWindow(TFTable &banks)
        : m_source(&banks)
    {
        setObjectName(QStringLiteral("fmBanksWindow"));
        AddDataSource(&m_source);
    }

private:
    TDataSource m_source;
};

// A program whose window edits the name of the bank 0800, typed and not saved, waiting to be ended.
TEST(StartUpChild, DISABLED_EditUntilEnded)
{
    const QString root = qEnvironmentVariable("TOVREL_CHILD_ROOT");
    ScriptedMessages messages;
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [] {
        QTimer::singleShot(0, [] {
            TFTable &banks = *dmG().taBanky;
            MainForm()->AddChild(TForm::Create<BanksWindow>(banks))->show();
            // Edit() works on the current record, so the bank has to be found first; otherwise
            // another record would be changed.
            ASSERT_TRUE(banks.Locate(QStringLiteral("Kod"), QStringLiteral("0800")));
            banks.Edit();
            // The new name stays in the record being edited. Nothing posts it, so whether it
            // reaches the table depends on how the program ends.
            banks.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Nikdo nepotvrdil"));
            ChildProcess::reply("READY");
        });
        return true;
    };
    EXPECT_EQ(RunProgram(root, {QStringLiteral("tovrel"), root}, true, hooks), 0);
    EXPECT_TRUE(messages.Asked().empty());
}

// A program that opens a company and then waits to be killed.
TEST(StartUpChild, DISABLED_OpenACompanyAndWait)
{
    const QString root = qEnvironmentVariable("TOVREL_CHILD_ROOT");
    ScriptedMessages messages;
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [] {
        QTimer::singleShot(0, [] {
            const int id = CreateTestFirma(QStringLiteral("Pekárna"), QStringLiteral("PEKARNA"));
            EXPECT_GT(id, 0);
            OpenFirmaById(id, true);
            // The company must be open before the parent is told, since the kill follows at once
            // and gives the program no chance to store anything more.
            ChildProcess::reply("READY");
        });
        return true;
    };
    // The result is not looked at, because the process is killed while it is still inside this
    // call.
    RunProgram(root, {QStringLiteral("tovrel"), root}, true, hooks);
}

// After an abnormal end the next start, once the user has answered about the data check, opens the
// company that was open, as a start after Konec does.
TEST_F(StartUpTest, AStartAfterAnAbnormalEndOpensTheCompanyThatWasOpen)
{
    const struct
    {
        const char *name;
        int answer;
    } cases[] = {{"without the data check", IDNO}, {"after the data check", IDYES}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseRoot;
        ASSERT_TRUE(caseRoot.isValid());
        CopyDataImage(caseRoot.path());
        {
            ChildProcess program(QStringLiteral("StartUpChild.DISABLED_OpenACompanyAndWait"),
                                 {{QStringLiteral("TOVREL_CHILD_ROOT"), caseRoot.path()}});
            ASSERT_TRUE(program.ready());
            // SIGKILL cannot be handled, so the program does not end by itself and the answer is
            // false. The marker stays, and that is what the next start asks about.
            EXPECT_FALSE(program.endBySignal(SIGKILL));
        }
        messages.emplace();
        // With Yes the report of the check comes as a second message, so only the first one is
        // compared below.
        messages->Answer(c.answer);
        QString open;
        ASSERT_EQ(run([&open] { open = IsFirmaOpen() ? CurrentFirma()->Oznaceni : QString(); }, caseRoot.path()), 0);
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_NE(messages->Asked().front().Text.indexOf(QStringLiteral("nestandardně ukončen")), -1);
        EXPECT_EQ(open, QStringLiteral("Pekárna"));
    }
}

// A logout, `kill` or Ctrl+C ends the program as Konec does: the next start finds no crash, and the
// windows come back.
TEST_F(StartUpTest, TerminationSignalEndsTheProgramAsKonecDoes)
{
    const struct
    {
        const char *name;
        int signal;
    } cases[] = {
        {"SIGTERM", SIGTERM},
        {"SIGINT", SIGINT},
        {"SIGHUP", SIGHUP},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseRoot;
        ASSERT_TRUE(caseRoot.isValid());
        CopyDataImage(caseRoot.path());
        {
            ChildProcess program(QStringLiteral("StartUpChild.DISABLED_RunUntilEnded"),
                                 {{QStringLiteral("TOVREL_CHILD_ROOT"), caseRoot.path()}});
            ASSERT_TRUE(program.ready());
            // True here means that the child ended by itself and passed its own checks, among them
            // that nothing was asked.
            EXPECT_TRUE(program.endBySignal(c.signal));
        }
        const QString cfg = QDir(caseRoot.path()).filePath(QStringLiteral("DATAPRG/Tovrel.cfg"));
        // The child cleared the marker itself, so this is read before the root is started again.
        EXPECT_TRUE(
            TExIniFile(cfg).ReadString(QStringLiteral("AppStarted"), QStringLiteral("Kdy"), QString()).isEmpty());
        EXPECT_TRUE(QDir(QDir(caseRoot.path()).filePath(QStringLiteral("DATAPRG/WORK")))
                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                        .isEmpty());

        messages.emplace();
        QStringList opened;
        ASSERT_EQ(run(
                      [&opened] {
                          // Looked at before use, so that a window which did not come back shows
                          // as an empty list in the comparison below.
                          if (MainForm()->MdiArea()->ActiveMdiChild())
                              opened << QString::fromLatin1(
                                  MainForm()->MdiArea()->ActiveMdiChild()->metaObject()->className());
                      },
                      caseRoot.path()),
                  0);
        EXPECT_TRUE(messages->Asked().empty()) << "no question about a crash";
        EXPECT_EQ(opened, QStringList{QStringLiteral("TfmUzivatele")});
    }
}

// Nobody is there to answer a question when a logout or `kill` ends the program: a record still being
// edited is dropped, the program ends asking nothing, and the next start finds no crash.
TEST_F(StartUpTest, TerminationSignalDropsWhatIsBeingEditedAndAsksNothing)
{
    {
        ChildProcess program(QStringLiteral("StartUpChild.DISABLED_EditUntilEnded"),
                             {{QStringLiteral("TOVREL_CHILD_ROOT"), root.path()}});
        ASSERT_TRUE(program.ready());
        EXPECT_TRUE(program.endBySignal(SIGTERM)) << "ended, and asked nothing";
    }
    EXPECT_TRUE(crashMarker().isEmpty());
    EXPECT_TRUE(runFolders().isEmpty());
    QString stored;
    // Reading the bank in a new start shows what is in the table, free of anything the ended
    // process held in memory.
    ASSERT_EQ(run([&stored] {
                  TFTable &banks = *dmG().taBanky;
                  if (banks.Locate(QStringLiteral("Kod"), QStringLiteral("0800")))
                      stored = banks.FieldByName(QStringLiteral("Nazev"))->AsString();
              }),
              0);
    EXPECT_TRUE(messages->Asked().empty()) << "no question about a crash";
    EXPECT_EQ(stored, QStringLiteral("Česká spořitelna, a.s."));
}

// A dialog open when the end is asked for keeps its answer to the user: the program ends once it is closed.
TEST_F(StartUpTest, AnEndThatAsksNothingWaitsForAnOpenDialog)
{
    int idleTurnsInDialog = 0;
    // Starts as true, the failing value, so the test cannot pass if the inner timer never runs.
    bool endingWhileOpen = true;
    bool dialogClosed = false;
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        QTimer::singleShot(0, [&] {
            QDialog dialog(MainForm());
            // The dispatcher sends aboutToBlock when it has nothing left to do and is going to
            // wait. A way of ending that merely waits for an idle program would act at this very
            // moment.
            const auto idle = QObject::connect(QAbstractEventDispatcher::instance(),
                                               &QAbstractEventDispatcher::aboutToBlock, &dialog,
                                               [&] { ++idleTurnsInDialog; });
            // Queued before exec(), so it runs in the dialog's own loop and the end is asked for
            // while the dialog is open.
            QTimer::singleShot(0, &dialog, [&] {
                MainForm()->EndUnasked();
                // the dialog's loop turns idle a few times, each turn a chance for the end to come too early
                QTimer::singleShot(0, &dialog, [&] {
                    QTimer::singleShot(0, &dialog, [&] {
                        // Read just before the dialog is closed: the request has been made, but
                        // the end must not have begun.
                        endingWhileOpen = MainForm()->EndingUnasked();
                        dialog.reject();
                    });
                });
            });
            dialog.exec();
            QObject::disconnect(idle);
            dialogClosed = true;
        });
        // a program that would not end is ended here, and the test fails below
        QTimer::singleShot(60000, MainForm(), [] { QCoreApplication::exit(1); });
        return true;
    };
    EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
    EXPECT_TRUE(dialogClosed);
    // Without an idle turn the dialog would never have given the end a chance to come too early,
    // and the test would prove nothing.
    EXPECT_GT(idleTurnsInDialog, 0);
    EXPECT_FALSE(endingWhileOpen);
    EXPECT_TRUE(crashMarker().isEmpty());
}

TEST_F(StartUpTest, RegisteredAgendaDataModulesAreMadeInTheirPlace)
{
    std::vector<TdmAbs *> made;
    // Registered in the order S, L, the reverse of the order in which the program makes them, so
    // that the place and not the registration decides.
    for (const TCompanyModule which : {TCompanyModule::S, TCompanyModule::L}) {
        SetDataModuleFactory(which, [&made, which](const TDataModuleContext &context) {
            auto module = std::make_unique<TdmAbs>(QStringLiteral("Tdm%1").arg(int(which)), context);
            // A plain pointer is noted and the ownership goes to the caller. The pointers are good
            // only while the program runs, which is why they are compared inside the run.
            made.push_back(module.get());
            return module;
        });
    }
    ASSERT_EQ(run([&made] {
                  ASSERT_EQ(made.size(), 2u);
                  EXPECT_EQ(dmG().CompanyModule(TCompanyModule::L), made[0]);
                  EXPECT_EQ(dmG().CompanyModule(TCompanyModule::S), made[1]);
                  // No factory was set for C, so its place stays empty and does not move the
                  // others.
                  EXPECT_EQ(dmG().CompanyModule(TCompanyModule::C), nullptr);
              }),
              0);
    EXPECT_TRUE(loopReached);
    EXPECT_EQ(splash, (std::pair{11, 11}));
    // An empty function takes the factory out again. The factories outlive the test, and these
    // refer to its local list.
    SetDataModuleFactory(TCompanyModule::L, {});
    SetDataModuleFactory(TCompanyModule::S, {});
}

// A second start brings the running program forward, also out of the task bar, as it was before.
TEST_F(StartUpTest, SecondStartBringsTheMinimisedMainWindowBack)
{
    ASSERT_EQ(run([] {
                  // Maximised first and then minimised, because a minimised Qt window keeps its
                  // maximised state beside it. Bringing the window back must clear the one and
                  // leave the other.
                  MainForm()->showMaximized();
                  MainForm()->showMinimized();
                  ASSERT_TRUE(MainForm()->isMinimized());
                  BringRunningProgramToFront();
                  EXPECT_FALSE(MainForm()->isMinimized());
                  EXPECT_TRUE(MainForm()->isMaximized());
                  EXPECT_TRUE(MainForm()->isVisible());
              }),
              0);
    EXPECT_TRUE(loopReached);
}

TEST_F(StartUpTest, SecondStartOnAnotherRootNamesTheRootOfTheRunningProgram)
{
    // Paths are compared by meaning: /data/Tovrel/ and /data/./Tovrel are one folder and give no
    // text. An empty running root means no answer was received, and nothing is claimed about it
    // either.
    const struct
    {
        const char *name;
        const char *running;
        const char *requested;
        bool told;
    } cases[] = {
        {"SameRoot", "/data/Tovrel", "/data/Tovrel", false},
        {"SameRootOtherSpelling", "/data/Tovrel/", "/data/./Tovrel", false},
        {"OtherRoot", "/data/Tovrel", "/data/Firma B", true},
        {"OlderProgramWithoutAnswer", "", "/data/Firma B", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = SecondStartOnOtherRootText(QString::fromUtf8(c.running), QString::fromUtf8(c.requested));
        EXPECT_EQ(!text.isEmpty(), c.told);
        if (c.told) {
            EXPECT_EQ(text, QStringLiteral("Program již běží a pracuje s daty ve složce /data/Tovrel.\n\nData ve "
                                           "složce /data/Firma B nelze otevřít současně v druhém programu. Chcete-li "
                                           "s nimi pracovat, ukončete nejprve běžící program."));
        }
    }
}

} // namespace
