/*
 * Drives the data side of the program through connecting, changing the shared folder, reconnecting
 * over incomplete tables, working beside other runs and moving the data root between engines. Each
 * fixture test builds its own temporary root, so the global objects behind PrgParam(),
 * CurrentUser(), DbUser() and DbFirmy() start fresh and are released before the root goes. User
 * dialogs are replaced by callbacks and by ScriptedMessages, which takes answers in advance and
 * records what was asked. Cases that need a second live run start this executable again; parent
 * and child talk through environment variables, one line on standard output and the closing of
 * standard input.
 */
#include "data/GlobalObjects.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/SharedDataDamaged.h"
#include "data/TableCopy.h"
#include "data/VersionTable.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/rights/AccessControl.h"
#include "data/schema/DataImage.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FileTree.h"
#include "platform/db/DataRootCopy.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TLockManager.h"
#include "platform/db/TTable.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"
#include "tests/support/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

namespace {

// The reset at the start of a reconnect case and the check after it both go through this list, so
// a table that joins the user and company data needs its name here to be dropped and looked for.
QStringList UserAndCompanyTableNames()
{
    return {QStringLiteral("GUSR"), QStringLiteral("GUSRFI"), QStringLiteral("GUSRRI"), QStringLiteral("GFIRMY"),
            QStringLiteral("GFIRMAST")};
}

// The data side started as the program starts it on an empty root: the data image, the station's
// program-wide tables from it, new shared data in "NET" and the connection with its administrator.
class ConnectFixture : public ::testing::Test
{
protected:
    // The steps build on each other: access control comes before the global objects, the image
    // must be in place before GDATA is copied out of it, and station, shared folder and shared
    // data are set before ConnectBdeSession(). The callbacks go in last, ready for tests that
    // change the folder or shut the run down.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Put in place as the program would build it (before the program's objects: the image is made
        // with objects of its own): building it is not what these cases test.
        const bool imageCopied = CopyDataImage(root.path());
        CreateAccessControl(SubjectKind::Firm);
        objects = CreateGlobalObjects(root.path(), {QStringLiteral("tovrel"), root.path()});
        PrgParam().SetIdStanice(QStringLiteral("S1"));
        // The fallback when no ready image could be copied. It has to run before the two copies
        // below, which take GDATA out of the image.
        if (!imageCopied)
            BuildDataImage(nullptr);
        // Zero passes as well as a positive result; a negative one ends the set-up here.
        ASSERT_GE(CopyDirTree(GetObrazyGDataDir(), JoinPath(GetDataPrgDir(), QStringLiteral("GDATA"))), 0);
        CopyTreeTables(GetObrazyGDataDir(), JoinPath(GetDataPrgDir(), QStringLiteral("GDATA")));
        PrgParam().SetNetFileDir(net());
        PrgParam().FillNewSharedData(net());
        PrgParam().ConnectBdeSession(true);
        // What the start-up fills: no program-wide data module to connect, nobody to ask, nothing to end.
        PrgParam().SetOnConnectProgramData([](QString &) { return true; });
        PrgParam().SetOnLogonDialog([] {});
        PrgParam().SetOnTerminate([] {});
    }
    // Reverse of the set-up: the objects go first, then the access control created before them.
    // The temporary root still exists at this point, since QTemporaryDir removes it in its
    // destructor.
    void TearDown() override
    {
        objects.reset();
        FreeAccessControl();
    }

    QString net() const { return root.filePath(QStringLiteral("NET")); }
    // Parent of the "Pri" and "Wrk" folders of the runs, which are paired by number. A clean end
    // with no other run beside it is expected to remove this folder as well.
    QString workRoot() const { return JoinPath(GetDataPrgDir(), QStringLiteral("WORK")); }

    // Makes dataRoot look like shared data of a given program version: fills it with new data,
    // then replaces what GVERSION holds with a single row, for instance 6, 0, 0 for version 6.0.
    // The delete is needed because filled data brings the version of the running program.
    static void writeVersion(const QString &dataRoot, int major, int minor)
    {
        PrgParam().FillNewSharedData(dataRoot);
        TDatabase db(SharedGDataDirOf(dataRoot));
        db.ExecSQL(QStringLiteral("DELETE FROM GVERSION"));
        db.ExecSQL(QStringLiteral("INSERT INTO GVERSION (VersionMajor, VersionMinor, VersionRelease) VALUES (?,?,0)"),
                   {major, minor});
    }

    // Declared before objects so that it is destroyed after them: members go in reverse order, and
    // the folder has to outlast whatever still works in it.
    QTemporaryDir root;
    std::unique_ptr<TGlobalObjects> objects;
};

// Follows one company from the first logon on a new root to the removal of its files. Paths are
// read before the company or the run behind them is gone, and the logon is ended before
// ShutDown().
TEST_F(ConnectFixture, StartsOnEmptyRootCreatesUsesAndDeletesCompany)
{
    EXPECT_EQ(PrgParam().GetDataVersion(net()), PrgParam().GetMajorMinorVersion());
    EXPECT_NE(PrgParam().GetDataSeed(), 0);
    EXPECT_TRUE(QFileInfo(PrgParam().GetPrivateDir()).isDir());
    EXPECT_TRUE(QFileInfo(PrgParam().GetWorkDir()).isDir());

    // New shared data brings its administrator along, so the default logon succeeds without a
    // dialog.
    CurrentUser().LogOnDefault();
    ASSERT_TRUE(CurrentUser().LoggedOn());
    EXPECT_EQ(CurrentUser().UserName(), QStringLiteral("Správce"));

    ScriptedMessages messages;
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    firmy.LoadForStation();
    QString error;
    std::vector<int> steps;
    // The progress callback packs step and total into one number, step * 10 + total, so the list
    // below checks both at once: with a total of 7, step 0 gives 7, step 1 gives 17 and step 7
    // gives 77. Calls with a negative step are left out of the list.
    const int id =
        firmy.CreateFirma(QString(), QStringLiteral("Novák"), true, QStringLiteral("Novak"), QStringLiteral("V"),
                          QDate(2024, 1, 1), false, true, error, [&](int step, int, const QString &, int total) {
                              if (step >= 0)
                                  steps.push_back(step * 10 + total);
                              return true;
                          });
    ASSERT_GT(id, 1) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(steps, (std::vector<int>{7, 17, 27, 37, 47, 57, 67, 77}));
    auto firma = firmy.LoadFirma(id);
    // With the first argument empty, Oznaceni comes from the second. The "V" passed above goes
    // with both flags set, the "H" of the second company with both clear.
    EXPECT_EQ(firma->Oznaceni, QStringLiteral("Novák"));
    EXPECT_TRUE(firma->PlatDPH);
    EXPECT_TRUE(firma->PravnickaOsoba);
    EXPECT_EQ(firmy.Count(), 1);

    // The module databases of the new company open on its folders with their tables.
    for (const char *folder : {"LDATA/L", "LDATA/S", "CDATA/S", "KDATA/S", "JDATA/S", "SDATA/S", "MDATA/S"}) {
        const QString path = JoinPath(firma->GetDataDir(), QString::fromLatin1(folder));
        EXPECT_FALSE(TablesOfFolder(path).isEmpty()) << folder;
    }
    TDatabase ledger(JoinPath(firma->GetDataDir(), QStringLiteral("LDATA/S")));
    EXPECT_TRUE(ledger.TableExists(QStringLiteral("main"), QStringLiteral("LDOKLADY.DB")));

    // A second company in the same folder name gets its own folder.
    const int second = firmy.CreateFirma(QStringLiteral("Novák 2"), QString(), true, QStringLiteral("Novak"),
                                         QStringLiteral("H"), QDate(2024, 1, 1), false, true, error);
    ASSERT_GT(second, id);
    auto household = firmy.LoadFirma(second);
    EXPECT_EQ(household->Adresar, QStringLiteral("Novak2"));
    EXPECT_FALSE(household->PlatDPH);
    EXPECT_FALSE(household->PravnickaOsoba);

    // The answer must be queued before DeleteFirma(), which asks whether the data should go from
    // the disk too. The folder check below depends on this IDYES.
    messages.Answer(IDYES);
    // Taken now, because the path is needed after the company has been deleted.
    const QString folder = firma->GetDataDir();
    firmy.DeleteFirma(*firma);
    EXPECT_NE(messages.Last().Text.indexOf(QStringLiteral("Chcete také smazat data Novák z disku?")), -1);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(DbFirma().ReadFirma(id, *firmy.LoadFirma(id)));

    // Copied before ShutDown(), so that the checks have the paths this run used. With no other run
    // in WORK, the clean end takes the parent folder along with both.
    const QString privateDir = PrgParam().GetPrivateDir();
    const QString workDir = PrgParam().GetWorkDir();
    CurrentUser().SetLoggedOn(false);
    PrgParam().ShutDown();
    EXPECT_FALSE(QFileInfo::exists(privateDir));
    EXPECT_FALSE(QFileInfo::exists(workDir));
    EXPECT_FALSE(QFileInfo::exists(workRoot()));
}

// Each name would lead out of the place where company folders lie: by a step to the parent, by an
// absolute path, or by being the parent itself. CreateFirma() then answers with -1 in place of an
// id and fills the error text.
TEST_F(ConnectFixture, CompanyFolderIsOneFolderName)
{
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    QString error;
    for (const char *adresar : {"../Jinam", "/tmp/Novak", ".."}) {
        EXPECT_EQ(firmy.CreateFirma(QStringLiteral("X"), QString(), false, QString::fromLatin1(adresar),
                                    QStringLiteral("P"), QDate(2024, 1, 1), false, false, error),
                  -1)
            << adresar;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Chyba při přípravě dat."))) << adresar;
    }
}

// Runs CheckSharedDataDir() over the states a chosen folder can be in. Data of the program's own
// version is accepted silently and older data is refused with a message. An empty or absent folder
// is accepted when the answer is yes, and then isNew is set as well.
TEST_F(ConnectFixture, ProposedSharedFolderByItsDataVersion)
{
    struct Case
    {
        const char *name;
        int major, minor; // -1: no version table; -2: no folder
        int answer;       // to the question, 0 when none is expected
        bool accepted, isNew;
        // Part of the first message expected; null means that no message may appear. "Older" has a
        // text but no answer, since its message needs no choice from the user.
        const char *text;
    } cases[] = {
        {"Same", TOVREL_VERSION_MAJOR, TOVREL_VERSION_MINOR, 0, true, false, nullptr},
        {"Older", 6, 0, 0, false, false, "již obsahuje data\npro verzi programu 6.0,"},
        {"NoDataDeclined", -1, 0, IDNO, false, false, "neobsahuje data programu."},
        {"NoDataFilled", -1, 0, IDYES, true, true, "neobsahuje data programu."},
        {"NoFolderCreated", -2, 0, IDYES, true, true, "neexistuje.\nChcete složku vytvořit?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = root.filePath(QString::fromLatin1(c.name));
        if (c.major >= 0)
            writeVersion(folder, c.major, c.minor);
        else if (c.major == -1)
            QDir().mkpath(folder);
        // A new recorder for each case keeps the questions of earlier cases out of Asked().
        ScriptedMessages messages;
        if (c.answer)
            messages.Answer(c.answer);
        bool isNew = false;
        EXPECT_EQ(PrgParam().CheckSharedDataDir(folder, isNew), c.accepted) << c.name;
        EXPECT_EQ(isNew, c.isNew) << c.name;
        if (c.text) {
            ASSERT_FALSE(messages.Asked().empty()) << c.name;
            EXPECT_NE(messages.Asked().front().Text.indexOf(QString::fromUtf8(c.text)), -1) << c.name;
        } else {
            EXPECT_TRUE(messages.Asked().empty()) << c.name;
        }
    }
}

// Three moves in a row: to an empty folder, back, and to the same folder again while the data
// module refuses it. The third relies on the first having filled OTHER, so that no question about
// its content comes before the connection error.
TEST_F(ConnectFixture, ChangeOfSharedFolderMovesRunAndRollsBackWithLogonRules)
{
    CurrentUser().LogOnDefault();
    bool terminated = false;
    PrgParam().SetOnTerminate([&] { terminated = true; });
    int dialogs = 0;
    PrgParam().SetOnLogonDialog([&] { ++dialogs; });

    const QString other = root.filePath(QStringLiteral("OTHER"));
    QDir().mkpath(other);
    // Kept to show that the change gives the run a new work folder and removes the one it had.
    const QString oldWork = PrgParam().GetWorkDir();
    {
        ScriptedMessages messages;
        messages.Answer(IDYES); // fill the empty folder
        ASSERT_TRUE(PrgParam().ChangeDataDir(other));
    }
    EXPECT_EQ(PrgParam().GetNetFileDir(), other);
    EXPECT_NE(PrgParam().GetWorkDir(), oldWork);
    EXPECT_FALSE(QFileInfo::exists(oldWork));
    EXPECT_TRUE(CurrentUser().LoggedOn());
    EXPECT_EQ(PrgParam().GetDataVersion(other), PrgParam().GetMajorMinorVersion());

    // Back in the old data, user 1 has a password: the rollback must ask for it.
    {
        TBoUser admin(&DbUser());
        ScriptedMessages none;
        // net() holds data of the program's own version, so going back needs no scripted answer.
        ASSERT_TRUE(PrgParam().ChangeDataDir(net()));
        // The password belongs to user 1 of the old data, so it has to be set after the move back.
        // Set earlier, it would go to the user in OTHER and the rollback would have nothing to ask
        // for.
        admin.SetId(1);
        admin.LoadUser();
        admin.SetPassword(QStringLiteral("tajne"));
        ASSERT_EQ(admin.Save(), 1);
    }
    // The program-wide data module refuses the other folder only.
    PrgParam().SetOnConnectProgramData([&](QString &message) {
        message = QStringLiteral("Data nejsou k dispozici.");
        return PrgParam().GetNetFileDir() != other;
    });
    {
        ScriptedMessages messages;
        EXPECT_FALSE(PrgParam().ChangeDataDir(other));
        ASSERT_FALSE(messages.Asked().empty());
        ASSERT_EQ(messages.Asked().size(), 1u);
        EXPECT_TRUE(messages.Asked().front().Text.startsWith(QStringLiteral("Chyba při připojování dat")));
    }
    EXPECT_EQ(PrgParam().GetNetFileDir(), net());
    // Rolling back reconnects to data whose user now has a password, so the dialog comes up once.
    // The callback just counts and logs nobody on, which leaves the run logged off and makes it
    // call the terminate callback.
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(CurrentUser().LoggedOn());
    EXPECT_TRUE(terminated);
}

// A start over shared data that lost tables or their creation stamp keeps every user, password and
// company that is left; only users lost beside remaining rights or companies stop the connection.
// A change of the data folder that nobody connects the program-wide data module for would leave the
// program on the old folder's users and companies while it reports success.
TEST_F(ConnectFixture, ChangeOfSharedFolderWithoutTheDataModuleConnectionIsAnErrorNamingIt)
{
    CurrentUser().LogOnDefault();
    // An empty callback replaces the one from the set-up that returns true. ChangeDataDir() has to
    // treat it as a failed connection, not as nothing to do.
    PrgParam().SetOnConnectProgramData({});
    const QString other = root.filePath(QStringLiteral("OTHER"));
    QDir().mkpath(other);
    ScriptedMessages messages;
    messages.Answer(IDYES); // fill the empty folder
    EXPECT_FALSE(PrgParam().ChangeDataDir(other));
    // Asked()[0] is the question about the empty folder and Asked()[1] the error. The assertion is
    // fatal so that the index below stays in range.
    ASSERT_GE(messages.Asked().size(), 2u);
    EXPECT_TRUE(messages.Asked()[1].Text.startsWith(QStringLiteral("Chyba při připojování dat")));
    EXPECT_TRUE(messages.Asked()[1].Text.contains(QStringLiteral("TBoPrgParam::ConnectProgramData")))
        << qPrintable(messages.Asked()[1].Text);
    EXPECT_EQ(PrgParam().GetNetFileDir(), net());
}

// Each case rebuilds the shared data, gives user 1 a password, takes something away and
// reconnects. The password serves as the mark: if user 1 still needs it to log on, the old row
// survived; if not, the row was made anew.
TEST_F(ConnectFixture, ReconnectKeepsUsersAndCompaniesOfIncompleteSharedData)
{
    struct Case
    {
        const char *name;
        QStringList dropped;
        bool blankStamp;
        bool companyRow;
        bool damaged;      // the connection refuses with the data-check message
        // Not looked at in the damaged cases, which leave the loop body before the logon check.
        bool passwordKept; // user 1 keeps the password set before
    } cases[] = {
        {"BlankCreationStamp", {}, true, true, false, true},
        {"StationsOfCompaniesMissing", {QStringLiteral("GFIRMAST")}, false, true, false, true},
        {"RightsMissing", {QStringLiteral("GUSRRI")}, true, true, false, true},
        {"CompaniesMissing", {QStringLiteral("GFIRMY"), QStringLiteral("GFIRMAST")}, false, false, false, true},
        {"AllMissing",
         {QStringLiteral("GUSR"), QStringLiteral("GUSRFI"), QStringLiteral("GUSRRI"), QStringLiteral("GFIRMY"),
          QStringLiteral("GFIRMAST")},
         true,
         false,
         false,
         false},
        {"UsersMissingBesideCompanies", {QStringLiteral("GUSR")}, false, true, true, false},
        {"UsersEmptiedBesideCompanies", {}, false, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDatabase &db = DbUser().Database();
        const QString schema = db.SchemaFor(PrgParam().GetSharedGDataDir());
        // Each case starts from new shared data with its administrator.
        PrgParam().DisconnectBdeSession();
        // Dropped while disconnected, so that connecting with true creates the tables again
        // together with the administrator. Existence is tested first because the case before may
        // have left a table out, as the one without GUSR does.
        for (const QString &table : UserAndCompanyTableNames()) {
            if (db.TableExists(schema, table))
                db.ExecSQL(QStringLiteral("DROP TABLE \"%1\".\"%2\"").arg(schema, table));
        }
        PrgParam().ConnectBdeSession(true);
        {
            TBoUser admin(&DbUser());
            admin.SetId(1);
            ASSERT_TRUE(admin.LoadUser());
            admin.SetPassword(QStringLiteral("tajne"));
            ASSERT_EQ(admin.Save(), 1);
        }
        // Leaves either no company or just the one with Id 7, so the counts checked later are 0 or
        // 1.
        db.ExecSQL(QStringLiteral("DELETE FROM \"%1\".GFIRMY").arg(schema));
        if (c.companyRow)
            db.ExecSQL(QStringLiteral("INSERT INTO \"%1\".GFIRMY (Id, Oznaceni) VALUES (?, ?)").arg(schema),
                       {7, QStringLiteral("Pekárna")});
        for (const QString &table : c.dropped)
            db.ExecSQL(QStringLiteral("DROP TABLE \"%1\".\"%2\"").arg(schema, table));
        // The dropped list can remove a table but not empty it, so this case is picked by its
        // name. Renaming it in the table of cases needs the same change here.
        if (QString::fromLatin1(c.name) == QLatin1String("UsersEmptiedBesideCompanies"))
            db.ExecSQL(QStringLiteral("DELETE FROM \"%1\".GUSR").arg(schema));
        if (c.blankStamp)
            db.ExecSQL(QStringLiteral("UPDATE \"%1\".GVERSION SET KdyZalozeno = NULL").arg(schema));

        PrgParam().DisconnectBdeSession();
        if (c.damaged) {
            // ESharedDataDamaged has to be thrown; a connection that returns normally is reported
            // as a failure. The text must name the table concerned and tell the user what to do
            // next.
            try {
                PrgParam().ConnectBdeSession(false);
                ADD_FAILURE() << "the connection went on";
            } catch (const ESharedDataDamaged &e) {
                EXPECT_NE(e.Message().indexOf(QStringLiteral("chybí uživatelé (tabulka GUSR)")), -1);
                EXPECT_NE(e.Message().indexOf(QStringLiteral("spusťte kontrolu dat, nebo obnovte data ze zálohy")), -1);
            }
            // The refusal must not create users: GUSR is still absent or still empty. The table
            // test comes first, so the count is not run on a table that does not exist.
            EXPECT_TRUE(!db.TableExists(schema, QStringLiteral("GUSR")) ||
                        db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\".GUSR").arg(schema)).toInt() == 0);
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\".GFIRMY").arg(schema)).toInt(), 1);
            continue;
        }
        PrgParam().ConnectBdeSession(false);
        for (const QString &table : UserAndCompanyTableNames())
            EXPECT_TRUE(db.TableExists(schema, table)) << table.toStdString();
        TBoUser admin(&DbUser());
        admin.SetId(1);
        ASSERT_TRUE(admin.LoadUser());
        EXPECT_EQ(admin.IsLogonRequired(), c.passwordKept);
        // The company survives if its row was inserted and its table was not dropped; a table
        // created again starts empty.
        const bool companyKept = c.companyRow && !c.dropped.contains(QStringLiteral("GFIRMY"));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\".GFIRMY").arg(schema)).toInt(),
                  companyKept ? 1 : 0);
    }
}

// Pri1 and Wrk1 are plain folders made here in the place of another run's. This run has to take
// other numbers and leave these two alone through a reconnect and a clean end.
TEST_F(ConnectFixture, TwoRunsKeepEachOthersWorkFolders)
{
    // Another run, of this or another program version, works beside this one.
    const QString otherPrivate = JoinPath(workRoot(), QStringLiteral("Pri1"));
    const QString otherWork = JoinPath(workRoot(), QStringLiteral("Wrk1"));
    QDir().mkpath(otherPrivate);
    QDir().mkpath(otherWork);
    // A file inside shows that the folder was left whole, not deleted and made again.
    QFile file(JoinPath(otherWork, QStringLiteral("Sestavy.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // A second connection of this run moves it to new folders and leaves the other run's alone.
    const QString firstWork = PrgParam().GetWorkDir();
    PrgParam().DisconnectBdeSession();
    PrgParam().ConnectBdeSession(false);
    EXPECT_NE(PrgParam().GetWorkDir(), otherWork);
    PrgParam().ShutDown();
    // This folder belonged to the connection before the reconnect, and it must be gone by the end
    // as well.
    EXPECT_FALSE(QFileInfo::exists(firstWork));
    EXPECT_TRUE(QFileInfo::exists(JoinPath(otherWork, QStringLiteral("Sestavy.ini"))));
    EXPECT_TRUE(QFileInfo(otherPrivate).isDir());
}

// Set by OtherRun and read back by ConnectChild.DISABLED_Run, so both sides must agree on them:
// the program root, the shared folder, and a flag whose presence counts, not its value.
const char kRootVariable[] = "TOVREL_CONNECT_TEST_ROOT";
const char kNetVariable[] = "TOVREL_CONNECT_TEST_NET";
const char kWorkingVariable[] = "TOVREL_CONNECT_TEST_WORKING";

// Another run of the program on the same station, started as this test executable again: it connects,
// names its private folder and lives until its input is closed, or until it is killed.
class OtherRun
{
public:
    // Blocks until the child has printed its private folder, so a constructed object stands for a
    // run that is already connected. GoogleTest skips DISABLED_ tests even when the filter names
    // them, hence the second switch. If the child fails or stays silent, PrivateDir() is empty and
    // the callers' folder checks fail.
    OtherRun(const QString &root, const QString &net, bool working = false)
    {
        QProcessEnvironment env = ChildProcess::Environment();
        env.insert(QString::fromLatin1(kRootVariable), root);
        env.insert(QString::fromLatin1(kNetVariable), net);
        if (working)
            env.insert(QString::fromLatin1(kWorkingVariable), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=ConnectChild.DISABLED_Run"),
                         QStringLiteral("--gtest_also_run_disabled_tests")});
        QByteArray output;
        // Output arrives in pieces, and GoogleTest prints lines of its own first. Waiting for both
        // the marker and a final newline keeps a half-received path from being taken. The loop
        // also ends after 30 seconds of silence or when the child exits.
        while (!output.contains("PRIVATE-DIR=") || !output.endsWith('\n')) {
            if (!m_process.waitForReadyRead(30000))
                break;
            output += m_process.readAllStandardOutput();
        }
        const qsizetype at = output.indexOf("PRIVATE-DIR=");
        // 12 is the length of the marker. From "PRIVATE-DIR=/r/WORK/Pri2" and a newline this keeps
        // "/r/WORK/Pri2"; trimmed() drops a carriage return where the platform adds one.
        if (at >= 0)
            m_privateDir = QString::fromUtf8(output.mid(at + 12)).section(u'\n', 0, 0).trimmed();
    }
    // Closing the input ends the getline() the child waits in, so it shuts down in its normal way;
    // kill() is the last resort after 30 seconds. The final wait lets QProcess see the end of a
    // killed child before m_process is destroyed.
    ~OtherRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(30000))
                m_process.kill();
        }
        m_process.waitForFinished();
    }
    const QString &PrivateDir() const { return m_privateDir; }
    // Ends the child without letting it clean up, so its folders stay behind like those of a run
    // that died. The wait makes sure the process is gone before the caller goes on.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QString m_privateDir;
};

// Gives the work folder that goes with a private folder: same parent, same number, so "WORK/Pri2"
// becomes "WORK/Wrk2". The first three characters are cut without a look, so the name has to start
// with a prefix of that length.
QString WorkDirOf(const QString &privateDir)
{
    const QFileInfo info(privateDir);
    return info.dir().filePath(QStringLiteral("Wrk") + info.fileName().mid(3));
}

// A clean end removes what runs that died left in the work folder, never what a live run keeps.
TEST_F(ConnectFixture, CleanEndRemovesTheFoldersOfDeadRunsOnly)
{
    if (TestServer::Active())
        GTEST_SKIP() << "a run's private folders are local files of its station; a server learns of a killed "
                        "run only when it notices the lost connection";
    OtherRun live(root.path(), net());
    OtherRun killed(root.path(), net());
    ASSERT_TRUE(QFileInfo(live.PrivateDir()).isDir()) << live.PrivateDir().toStdString();
    ASSERT_TRUE(QFileInfo(killed.PrivateDir()).isDir()) << killed.PrivateDir().toStdString();
    ASSERT_TRUE(QFileInfo(WorkDirOf(killed.PrivateDir())).isDir());
    // Killed once both runs are known to have their folders. The other one stays connected until
    // the test ends, since its destructor is what closes its input.
    killed.Kill();

    PrgParam().ShutDown();
    EXPECT_TRUE(QFileInfo(live.PrivateDir()).isDir());
    EXPECT_TRUE(QFileInfo(WorkDirOf(live.PrivateDir())).isDir());
    EXPECT_FALSE(QFileInfo::exists(killed.PrivateDir()));
    EXPECT_FALSE(QFileInfo::exists(WorkDirOf(killed.PrivateDir())));
}

// A data root's tables as either engine holds them: rows, checksum, columns and indexes, by data file
// (its place under the root) and table.
std::map<QString, QString> RootContents(const QString &root, const QString &server)
{
    std::map<QString, QString> contents;
    for (const QString &file : TDataRootCopy::DataFiles(root)) {
        const auto db = TDatabase::OpenDataFile(file, root, server);
        for (const QString &table : db->TableNames()) {
            if (table.compare(QLatin1String("GSESSION"), Qt::CaseInsensitive) == 0)
                continue; // this run's own logons, written anew as it reconnects
            // Row count and checksum stand for the data itself, so tables of any size compare as a
            // short text.
            const TTableTally tally = TallyTable(*db, table);
            QStringList text{QStringLiteral("%1 rows %2").arg(tally.rows).arg(tally.checksum)};
            // The form of arg() with several strings fills all places in one pass, so a percent
            // sign in a default value is not taken for a place marker.
            for (const TColumnInfo &c : db->Columns(QStringLiteral("main"), table))
                text << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(c.name, c.declaredType, c.notNull ? QStringLiteral("NOT NULL") : QString(),
                                 c.defaultLiteral, c.collation);
            for (const TIndexInfo &index : db->Indexes(QStringLiteral("main"), table)) {
                // An index becomes one line such as "IX UNIQUE Id BINARY", with DESC after a
                // descending column. An empty collation is written as BINARY so that both engines
                // give the same text.
                QString line = index.name + (index.unique ? QStringLiteral(" UNIQUE") : QString());
                for (const TIndexInfo::Part &part : index.parts) // the server names no collation but text's
                    line += QStringLiteral(" %1%2 %3")
                                .arg(part.column, part.descending ? QStringLiteral(" DESC") : QString(),
                                     part.collation.isEmpty() ? QStringLiteral("BINARY") : part.collation);
                text << line;
            }
            // The file is taken relative to the root and the table name in upper case, so GUSR and
            // gusr from two engines meet under one key.
            contents[QDir(root).relativeFilePath(file) + QStringLiteral(": ") + table.toUpper()] =
                text.join(QLatin1Char('\n'));
        }
    }
    return contents;
}

// The loop walks just the expected tables; an extra table in actual shows up through the sizes.
// Equal sizes with each expected key found mean equal sets of tables. The checks are not fatal, so
// one run reports all differences.
void ExpectSameContents(const std::map<QString, QString> &expected, const std::map<QString, QString> &actual)
{
    EXPECT_EQ(expected.size(), actual.size());
    for (const auto &[table, text] : expected) {
        const auto it = actual.find(table);
        if (it == actual.end())
            ADD_FAILURE() << "missing " << table.toStdString();
        else
            EXPECT_EQ(it->second, text) << table.toStdString();
    }
}

// Runs every step of a copy; or stops before the given step.
TBoPrgParam::DataRootCopyRun CopySteps(int stopBefore = -1)
{
    // The number is captured by value, so the function can run after CopySteps() has returned.
    // With the default of -1 no step matches and the copy runs through. Returning false tells
    // MoveDataRoot() that the copy was stopped.
    return [stopBefore](TDataRootCopy &copy) {
        for (int step = 0; step < copy.StepCount(); ++step) {
            if (step == stopBefore)
                return false;
            copy.RunStep(step);
        }
        return true;
    };
}

// Reads the entry through the configuration file and not from PrgParam()'s current state, so the
// tests can compare the two. Without the entry the result is an empty name, the same as for data
// that is not on a server.
QString ConfiguredServer()
{
    return TExIniFile(PrgParam().GetCfgFileName())
        .ReadString(QStringLiteral("DataConnect"), QStringLiteral("Server"), QString());
}

// Shared data with two companies, on this run's engine; the move goes to the other one and back.
class DataRootMoveFixture : public ConnectFixture
{
protected:
    // Logs on and creates two companies on top of the base set-up. Their names carry Czech
    // letters, so such text has to survive the move between engines too. The contents are recorded
    // last, once both companies exist.
    void SetUp() override
    {
        ConnectFixture::SetUp();
        CurrentUser().LogOnDefault();
        ASSERT_TRUE(CurrentUser().LoggedOn());
        TBoFirmy firmy(&DbFirmy(), &DbFirma());
        firmy.LoadForStation();
        QString error;
        for (const auto &[name, folder] : {std::pair{"Nováková", "Novakova"}, std::pair{"Žluťoučký kůň", "Kun"}})
            ASSERT_GT(firmy.CreateFirma(QString(), QString::fromUtf8(name), true, QString::fromLatin1(folder),
                                        QStringLiteral("V"), QDate(2024, 1, 1), true, true, error),
                      0)
                << error.toStdString();
        // An empty server name stands for the engine without a server. The target is therefore the
        // shared test server when the run starts without one, and the empty name when it starts on
        // a server.
        start = PrgParam().GetDataServer();
        other = start.isEmpty() ? TestServer::Shared() : QString();
        original = RootContents(net(), start);
    }

    QString start;
    QString other;
    // Contents before any move. The result of a finished move and the old data after a stopped one
    // are both compared with it.
    std::map<QString, QString> original;
};

TEST_F(DataRootMoveFixture, MovesTwoCompaniesToTheOtherEngineAndBack)
{
    {
        ScriptedMessages messages;
        ASSERT_TRUE(PrgParam().MoveDataRoot(other, CopySteps()));
        // The text after << is evaluated just when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(messages.Asked().empty()) << messages.Asked().front().Text.toStdString();
    }
    EXPECT_EQ(PrgParam().GetDataServer(), other);
    EXPECT_EQ(ConfiguredServer(), other);
    EXPECT_TRUE(CurrentUser().LoggedOn());
    // Guards the comparisons as well: two empty maps would count as equal.
    EXPECT_GE(original.size(), 100u); // two companies with all their folders
    // Tables compare by rows and checksum on both engines; columns and indexes read back alike.
    ExpectSameContents(original, RootContents(net(), other));
    {
        TBoFirmy firmy(&DbFirmy(), &DbFirma());
        firmy.LoadForStation();
        EXPECT_EQ(firmy.Count(), 2);
    }
    {
        ScriptedMessages messages;
        ASSERT_TRUE(PrgParam().MoveDataRoot(start, CopySteps()));
        EXPECT_TRUE(messages.Asked().empty()) << messages.Asked().front().Text.toStdString();
    }
    EXPECT_EQ(PrgParam().GetDataServer(), start);
    EXPECT_EQ(ConfiguredServer(), start);
    // Compared with the first recording, so anything lost or changed on either leg of the round
    // trip shows here.
    ExpectSameContents(original, RootContents(net(), start));
}

TEST_F(DataRootMoveFixture, StopHalfWayLeavesTheStationOnTheOldData)
{
    const QString cfgBefore = ConfiguredServer();
    {
        ScriptedMessages messages;
        // Half the number of tables is the step to stop at: with 120 tables steps 0 to 59 run and
        // step 60 does not. If the copy had no such step, it would finish and the expected false
        // would not come.
        EXPECT_FALSE(PrgParam().MoveDataRoot(other, CopySteps(int(original.size()) / 2)));
        ASSERT_EQ(messages.Asked().size(), 1u);
        EXPECT_EQ(messages.Asked().front().Text,
                  QStringLiteral("Přesun dat byl přerušen. Program pracuje dál s původními daty."));
    }
    EXPECT_EQ(PrgParam().GetDataServer(), start);
    EXPECT_EQ(ConfiguredServer(), cfgBefore);
    EXPECT_TRUE(CurrentUser().LoggedOn());
    ExpectSameContents(original, RootContents(net(), start));
}

TEST_F(ConnectFixture, DataRootMoveIsRefusedWhileAnotherProgramUsesTheData)
{
    CurrentUser().LogOnDefault();
    // Started with working set, so the child holds a lock session on the shared data and not just
    // a connection.
    OtherRun run(root.path(), net(), true);
    ASSERT_TRUE(QFileInfo(run.PrivateDir()).isDir());
    const QString start = PrgParam().GetDataServer();
    ScriptedMessages messages;
    bool copied = false;
    // The callback notes that it was called: the refusal has to come before any copying starts.
    EXPECT_FALSE(PrgParam().MoveDataRoot(start.isEmpty() ? TestServer::Shared() : QString(),
                                         [&](TDataRootCopy &) { return copied = true; }));
    EXPECT_FALSE(copied);
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_TRUE(messages.Asked().front().Text.startsWith(
        QStringLiteral("Data programu ve složce %1 právě používají jiné programy.")
            .arg(QDir::toNativeSeparators(net()))))
        << messages.Asked().front().Text.toStdString();
    EXPECT_EQ(PrgParam().GetDataServer(), start);
}

// The other run of the tests above; it runs only when a test starts it.
TEST(ConnectChild, DISABLED_Run)
{
    // Without a parent that sets the variable, the test ends here.
    const QString root = qEnvironmentVariable(kRootVariable);
    ASSERT_FALSE(root.isEmpty());
    CreateAccessControl(SubjectKind::Firm);
    std::unique_ptr<TGlobalObjects> objects = CreateGlobalObjects(root, {QStringLiteral("tovrel"), root});
    PrgParam().SetIdStanice(QStringLiteral("S2"));
    PrgParam().SetNetFileDir(qEnvironmentVariable(kNetVariable));
    // Passes false because the parent has already filled the shared data and connected to it.
    PrgParam().ConnectBdeSession(false);
    // A run that works on the shared data holds a session in their folders' lock tables.
    std::unique_ptr<TLockManager> working;
    if (qEnvironmentVariableIsSet(kWorkingVariable))
        working = std::make_unique<TLockManager>(SharedGDataDirOf(PrgParam().GetNetFileDir()), QStringLiteral("Jana"));
    std::printf("PRIVATE-DIR=%s\n", PrgParam().GetPrivateDir().toUtf8().constData());
    // Standard output is a pipe here and therefore buffered; without the flush the line could stay
    // in the child while the parent waits for it.
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line); // until the input is closed
    // Reached when the input is closed, with the same order of release as the fixture's
    // TearDown(). A killed run does not get here, which is why its folders remain.
    objects.reset();
    FreeAccessControl();
}

} // namespace
