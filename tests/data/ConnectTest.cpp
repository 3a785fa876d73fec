#include "data/GlobalObjects.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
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
#include "lib/util/FileTree.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The data side started as the program starts it on an empty root: the data image, the station's
// program-wide tables from it, new shared data in "NET" and the connection with its administrator.
class ConnectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        CreateAccessControl(SubjectKind::Firm);
        objects = CreateGlobalObjects(root.path(), {QStringLiteral("tovrel"), root.path()});
        PrgParam().SetIdStanice(QStringLiteral("S1"));
        BuildDataImage(nullptr);
        ASSERT_GE(CopyDirTree(GetObrazyGDataDir(), JoinPath(GetDataPrgDir(), QStringLiteral("GDATA"))), 0);
        PrgParam().SetNetFileDir(net());
        PrgParam().FillNewSharedData(net());
        PrgParam().ConnectBdeSession(true);
    }
    void TearDown() override
    {
        objects.reset();
        FreeAccessControl();
    }

    QString net() const { return root.filePath(QStringLiteral("NET")); }
    QString workRoot() const { return JoinPath(GetDataPrgDir(), QStringLiteral("WORK")); }

    static void writeVersion(const QString &dataRoot, int major, int minor)
    {
        PrgParam().FillNewSharedData(dataRoot);
        TDatabase db(SharedGDataDirOf(dataRoot));
        db.ExecSQL(QStringLiteral("DELETE FROM GVERSION"));
        db.ExecSQL(QStringLiteral("INSERT INTO GVERSION (VersionMajor, VersionMinor, VersionRelease) VALUES (?,?,0)"),
                   {major, minor});
    }

    QTemporaryDir root;
    std::unique_ptr<TGlobalObjects> objects;
};

TEST_F(ConnectFixture, StartsOnEmptyRootCreatesUsesAndDeletesCompany)
{
    EXPECT_EQ(PrgParam().GetDataVersion(net()), PrgParam().GetMajorMinorVersion());
    EXPECT_NE(PrgParam().GetDataSeed(), 0);
    EXPECT_TRUE(QFileInfo(PrgParam().GetPrivateDir()).isDir());
    EXPECT_TRUE(QFileInfo(PrgParam().GetWorkDir()).isDir());

    CurrentUser().LogOnDefault();
    ASSERT_TRUE(CurrentUser().LoggedOn());
    EXPECT_EQ(CurrentUser().UserName(), QStringLiteral("Správce"));

    ScriptedMessages messages;
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    firmy.LoadForStation();
    QString error;
    std::vector<int> steps;
    const int id = firmy.CreateFirma(QString(), QStringLiteral("Novák"), true, QStringLiteral("Novak"),
                                     QStringLiteral("V"), QDate(2024, 1, 1), false, true, error,
                                     [&](int step, int, const QString &, int total) {
                                         if (step >= 0)
                                             steps.push_back(step * 10 + total);
                                         return true;
                                     });
    ASSERT_GT(id, 1) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(steps, (std::vector<int>{7, 17, 27, 37, 47, 57, 67, 77}));
    auto firma = firmy.LoadFirma(id);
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

    messages.Answer(IDYES);
    const QString folder = firma->GetDataDir();
    firmy.DeleteFirma(*firma);
    EXPECT_NE(messages.Last().Text.indexOf(QStringLiteral("Chcete také smazat data Novák z disku?")), -1);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(DbFirma().ReadFirma(id, *firmy.LoadFirma(id)));

    const QString privateDir = PrgParam().GetPrivateDir();
    const QString workDir = PrgParam().GetWorkDir();
    CurrentUser().SetLoggedOn(false);
    PrgParam().ShutDown();
    EXPECT_FALSE(QFileInfo::exists(privateDir));
    EXPECT_FALSE(QFileInfo::exists(workDir));
    EXPECT_FALSE(QFileInfo::exists(workRoot()));
}

TEST_F(ConnectFixture, CompanyFolderIsOneFolderName)
{
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    QString error;
    for (const char *adresar : {"../Jinam", "/tmp/Novak", ".."}) {
        EXPECT_EQ(firmy.CreateFirma(QStringLiteral("X"), QString(), false, QString::fromLatin1(adresar),
                                    QStringLiteral("P"), QDate(2024, 1, 1), false, false, error), -1) << adresar;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Chyba při přípravě dat."))) << adresar;
    }
}

TEST_F(ConnectFixture, ProposedSharedFolderByItsDataVersion)
{
    struct Case
    {
        const char *name;
        int major, minor; // -1: no version table; -2: no folder
        int answer;       // to the question, 0 when none is expected
        bool accepted, isNew;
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

TEST_F(ConnectFixture, ChangeOfSharedFolderMovesRunAndRollsBackWithLogonRules)
{
    CurrentUser().LogOnDefault();
    bool terminated = false;
    PrgParam().SetOnTerminate([&] { terminated = true; });
    int dialogs = 0;
    PrgParam().SetOnLogonDialog([&] { ++dialogs; });

    const QString other = root.filePath(QStringLiteral("OTHER"));
    QDir().mkpath(other);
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
        ASSERT_TRUE(PrgParam().ChangeDataDir(net()));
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
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(CurrentUser().LoggedOn());
    EXPECT_TRUE(terminated);
}

TEST_F(ConnectFixture, TwoRunsKeepEachOthersWorkFolders)
{
    // Another run, of this or another program version, works beside this one.
    const QString otherPrivate = JoinPath(workRoot(), QStringLiteral("Pri1"));
    const QString otherWork = JoinPath(workRoot(), QStringLiteral("Wrk1"));
    QDir().mkpath(otherPrivate);
    QDir().mkpath(otherWork);
    QFile file(JoinPath(otherWork, QStringLiteral("Sestavy.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // A second connection of this run moves it to new folders and leaves the other run's alone.
    const QString firstWork = PrgParam().GetWorkDir();
    PrgParam().DisconnectBdeSession();
    PrgParam().ConnectBdeSession(false);
    EXPECT_NE(PrgParam().GetWorkDir(), otherWork);
    PrgParam().ShutDown();
    EXPECT_FALSE(QFileInfo::exists(firstWork));
    EXPECT_TRUE(QFileInfo::exists(JoinPath(otherWork, QStringLiteral("Sestavy.ini"))));
    EXPECT_TRUE(QFileInfo(otherPrivate).isDir());
}

} // namespace
