/*
 * Drives the reading and writing of the station configuration on a temporary program root and
 * checks the result by opening the same files through TExIniFile. A restart is played by replacing
 * the TBoPrgParam with a new one on the same root and calling LoadCfg, so what survives has to
 * come from the files. Settings reach the disk through SaveCfg, or through LoadCfg itself when the
 * station file is missing or damaged. The shared dates move to a second file once the shared root
 * differs from the program root. In the damaged file test, ScriptedMessages answers the question
 * and records what was asked.
 */
#include "data/PrgParam.h"
#include "lib/util/ExIniFile.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Compares the spelling after cleaning, so "/a/NET/" and "/a/./NET" are the same folder. The disk
// is not consulted: a symbolic link and its target count as different.
bool IsSamePathForTest(const QString &a, const QString &b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// Looked up in both the KdyPouziti and the KdyZaloha section, so the five names stand for ten
// dates.
const char *const DateGroupKeys[] = {"Sestavy", "SeznamyProgramu", "SystemoveTabulky", "PohledyAFiltry",
                                     "UzivatelskaNastaveni"};

// GoogleTest builds a new fixture for every test, so each test starts with an empty root. The
// order of the members matters: param is destroyed before root, while the folder still exists.
class PrgParamCfg : public testing::Test
{
protected:
    QTemporaryDir root;
    std::unique_ptr<TBoPrgParam> param;

    void SetUp() override { param = NewParam(); }

    // Stands for a restart of the program on the same root. The returned object has not read its
    // configuration yet; the caller calls LoadCfg when the test needs it.
    std::unique_ptr<TBoPrgParam> NewParam()
    {
        // The old object must go before the new one is built: a second TBoPrgParam throws while
        // one is alive. In "param = NewParam()" the right side runs first, so the assignment alone
        // would release the old object too late.
        param.reset();
        return std::make_unique<TBoPrgParam>(QStringLiteral("/opt/tovrel"),
                                             QStringList{QStringLiteral("tovrel"), root.path()});
    }
    QString StationFile() const { return root.path() + QStringLiteral("/DATAPRG/Tovrel.cfg"); }
    // The copies lie beside the station file under a running number, "Tovrel 1.bak", "Tovrel
    // 2.bak" and so on.
    QString Backup(int n) const { return root.path() + QStringLiteral("/DATAPRG/Tovrel %1.bak").arg(n); }
};

TEST_F(PrgParamCfg, FirstStartWritesTheStationFileWithEveryKeyAndKeepsCopyOne)
{
    // The root is empty here, without even a DATAPRG folder, so LoadCfg has to make the folder as
    // well as the file.
    param->LoadCfg();

    ASSERT_TRUE(QFileInfo::exists(StationFile()));
    EXPECT_TRUE(QFileInfo::exists(Backup(1)));
    const TExIniFile ini(StationFile());
    const QString id = ini.ReadString(QStringLiteral("DataConnect"), QStringLiteral("IdStanice"), QString());
    // The identity is 32 hexadecimal digits in capitals, grouped 8-4-4-4-12 and enclosed in
    // braces. Small letters would fail the match.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(id).hasMatch())
        << qPrintable(id);
    EXPECT_EQ(id, param->GetIdStanice());
    // the root's own folder, named relative to the root
    EXPECT_EQ(ini.ReadString(QStringLiteral("DataConnect"), QStringLiteral("NetFileDir"), QString()), QStringLiteral("."));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Logon"), QStringLiteral("LastUser"), QString()),
              QStringLiteral("Správce"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Param"), QStringLiteral("IntervalProZalohy"), QString()),
              QStringLiteral("0"));
    // The shared root is the program root, so the eight shared dates stand in the same file.
    for (const char *key : DateGroupKeys) {
        // A date that was not set yet is written as this text instead of being left out, so a
        // reader finds the key from the first start on.
        EXPECT_EQ(ini.ReadString(QStringLiteral("KdyPouziti"), QString::fromUtf8(key), QString()),
                  QStringLiteral("30.12.1899 00:00:00"))
            << key;
        EXPECT_EQ(ini.ReadString(QStringLiteral("KdyZaloha"), QString::fromUtf8(key), QString()),
                  QStringLiteral("30.12.1899 00:00:00"))
            << key;
    }
    EXPECT_TRUE(ini.ReadString(QStringLiteral("AppStarted"), QStringLiteral("Kdy"), QString()).isEmpty());
    // In memory the same unset date is an invalid QDateTime, so callers test isValid() rather than
    // compare with the year 1899.
    EXPECT_FALSE(param->GetKdyPouziti(DataGroup::Sestavy).isValid());
    EXPECT_EQ(param->GetNetFileDir(), root.path());
}

TEST_F(PrgParamCfg, LaterStartKeepsStationAndMakesNoCopy)
{
    param->LoadCfg();
    const QString id = param->GetIdStanice();
    param = NewParam();
    param->LoadCfg();
    EXPECT_EQ(param->GetIdStanice(), id);
    // Copy 1 comes from the first start. A copy 2 would mean that an ordinary start also makes
    // copies, and the folder would grow with each one.
    EXPECT_FALSE(QFileInfo::exists(Backup(2)));
}

TEST_F(PrgParamCfg, StationFileMissingAgainGetsTheNextCopyNumber)
{
    param->LoadCfg();
    const QString firstId = param->GetIdStanice();
    // Only the station file goes; "Tovrel 1.bak" stays, so number 1 is taken when the next copy is
    // made.
    ASSERT_TRUE(QFile::remove(StationFile()));
    param = NewParam();
    param->LoadCfg();
    // A missing file is treated as a first start: a new identity is made although copy 1 still
    // holds the old one. A damaged file is handled differently, by offering a backup.
    EXPECT_NE(param->GetIdStanice(), firstId);
    EXPECT_TRUE(QFileInfo::exists(Backup(2)));
    // Copy 1 must still carry the first identity, which shows that the new copy took a free number
    // and did not overwrite it.
    const TExIniFile copyOne(Backup(1));
    EXPECT_EQ(copyOne.ReadString(QStringLiteral("DataConnect"), QStringLiteral("IdStanice"), QString()), firstId);
}

TEST_F(PrgParamCfg, SharedDatesGoToTheSharedFileAndComeBack)
{
    // A second root makes the station file and the shared file two different files. With the
    // default shared root they are one, and a date written to the wrong one would go unnoticed.
    QTemporaryDir shared;
    param->LoadCfg();
    param->SetNetFileDir(shared.path());
    param->SetLastUser(QStringLiteral("Nováková"));
    param->SetLastIni(QStringLiteral("/data/Tovrel_Novakova.ini"));
    param->SetIntervalProZalohy(7);
    // Whole seconds, because the stored text ends at seconds; milliseconds would be lost and the
    // comparison after the restart would fail.
    const QDateTime used(QDate(2006, 3, 5), QTime(14, 30, 15));
    const QDateTime saved(QDate(2006, 3, 4), QTime(8, 0, 0));
    param->SetKdyPouziti(DataGroup::Sestavy, used);
    param->SetKdyZaloha(DataGroup::PohledyAFiltry, saved);
    param->SetKdyPouziti(DataGroup::UzivatelskaNastaveni, used);
    param->SaveCfg();

    {
        const TExIniFile station(StationFile());
        // The date for Sestavy belongs to the station and stays in its own file even with a shared
        // root elsewhere.
        EXPECT_EQ(station.ReadString(QStringLiteral("KdyPouziti"), QStringLiteral("Sestavy"), QString()),
                  QStringLiteral("05.03.2006 14:30:15"));
        const TExIniFile sharedFile(shared.path() + QStringLiteral("/DATAPRG/Tovrel.cfg"));
        EXPECT_EQ(sharedFile.ReadString(QStringLiteral("KdyZaloha"), QStringLiteral("PohledyAFiltry"), QString()),
                  QStringLiteral("04.03.2006 08:00:00"));
        // The shared file must hold neither the station's identity nor its Sestavy date, as other
        // stations using the same shared root would otherwise meet them there.
        EXPECT_TRUE(
            sharedFile.ReadString(QStringLiteral("DataConnect"), QStringLiteral("IdStanice"), QString()).isEmpty());
        EXPECT_TRUE(
            sharedFile.ReadString(QStringLiteral("KdyPouziti"), QStringLiteral("Sestavy"), QString()).isEmpty());
    }

    param = NewParam();
    param->LoadCfg();
    EXPECT_EQ(param->GetNetFileDir(), shared.path());
    EXPECT_EQ(param->GetLastUser(), QStringLiteral("Nováková"));
    EXPECT_EQ(param->GetLastIni(), QStringLiteral("/data/Tovrel_Novakova.ini"));
    EXPECT_EQ(param->GetIntervalProZalohy(), 7);
    EXPECT_EQ(param->GetKdyPouziti(DataGroup::Sestavy), used);
    EXPECT_EQ(param->GetKdyZaloha(DataGroup::PohledyAFiltry), saved);
    EXPECT_EQ(param->GetKdyPouziti(DataGroup::UzivatelskaNastaveni), used);
    // This date was not set before SaveCfg and has to come back as invalid, not as a real day.
    EXPECT_FALSE(param->GetKdyZaloha(DataGroup::SystemoveTabulky).isValid());
}

TEST_F(PrgParamCfg, StoredSharedRootWithBackslashes)
{
    QDir().mkpath(root.path() + QStringLiteral("/DATAPRG"));
    {
        // The block closes the file before LoadCfg, which has to find both values on the disk.
        TExIniFile ini(StationFile());
        ini.WriteString(QStringLiteral("DataConnect"), QStringLiteral("NetFileDir"), QStringLiteral("\\srv\\ucto\\"));
        ini.WriteString(QStringLiteral("Param"), QStringLiteral("TypSubjektu"), QStringLiteral("D"));
    }
    param->LoadCfg();
    EXPECT_EQ(param->GetNetFileDir(), QStringLiteral("/srv/ucto/"));
    EXPECT_EQ(param->GetSharedCfgFileName(), QStringLiteral("/srv/ucto/DATAPRG/Tovrel.cfg"));
    EXPECT_EQ(param->GetSubjectKind(), SubjectKind::Household);
    // The station file existed before this start, so the copy that belongs to a newly written file
    // is not expected.
    EXPECT_FALSE(QFileInfo::exists(Backup(1)));
}

// The configuration names the folders inside its root relative to the root: a copy of the root uses its
// own. A folder outside the root stays as it is, and a copy of the root finds it foreign.
TEST_F(PrgParamCfg, FoldersInsideTheRootAreKeptRelativeToIt)
{
    struct TCase
    {
        const char *name;
        const char *chosen; // under the root, or absolute; empty: the root itself
        const char *stored;
        bool foreignInCopy;
    };
    // The path of this folder is known only at run time, so the table writes "*" for it in both
    // chosen and stored.
    QTemporaryDir outside;
    const TCase cases[] = {
        {"TheRootItself", "", ".", false},
        {"AFolderInsideIt", "NET", "NET", false},
        {"AFolderOutsideIt", "*", "*", true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Turns the table entry into a real path: "NET" becomes NET under the root, "" the root
        // itself and "*" the outside folder.
        const QString chosen = qstrcmp(c.chosen, "*") == 0 ? outside.path()
                               : *c.chosen                  ? root.filePath(QLatin1String(c.chosen))
                                                            : root.path();
        const QString stored = qstrcmp(c.stored, "*") == 0 ? outside.path() : QString::fromLatin1(c.stored);
        QDir().mkpath(chosen + QStringLiteral("/DATAPRG"));
        param = NewParam();
        param->LoadCfg();
        param->SetNetFileDir(chosen);
        param->SaveCfg();
        // A folder set in this run counts as chosen here, so even the outside one is not foreign.
        EXPECT_FALSE(param->IsNetFileDirForeign());
        {
            const TExIniFile ini(StationFile());
            EXPECT_EQ(ini.ReadString(QStringLiteral("DataConnect"), QStringLiteral("NetFileDir"), QString()), stored);
        }
        param = NewParam();
        param->LoadCfg();
        // A relative entry is resolved against the root while reading, so the folder is compared
        // and not its exact spelling.
        EXPECT_TRUE(IsSamePathForTest(param->GetNetFileDir(), chosen));
        EXPECT_FALSE(param->IsNetFileDirForeign());

        // Plays a root copied elsewhere, with only the station file in it. The stored "NET" must
        // now lead to NET under the copy, while an absolute path still leads to the old place.
        QTemporaryDir copy;
        QDir().mkpath(copy.filePath(QStringLiteral("DATAPRG")));
        ASSERT_TRUE(QFile::copy(StationFile(), copy.filePath(QStringLiteral("DATAPRG/Tovrel.cfg"))));
        // The object has to be released by hand here, since NewParam would open the original root
        // and two objects cannot live side by side.
        param.reset();
        param = std::make_unique<TBoPrgParam>(QStringLiteral("/opt/tovrel"),
                                              QStringList{QStringLiteral("tovrel"), copy.path()});
        param->LoadCfg();
        const QString inCopy = qstrcmp(c.chosen, "*") == 0 ? outside.path()
                               : *c.chosen                  ? copy.filePath(QLatin1String(c.chosen))
                                                            : copy.path();
        EXPECT_TRUE(IsSamePathForTest(param->GetNetFileDir(), inCopy)) << param->GetNetFileDir().toStdString();
        EXPECT_EQ(param->IsNetFileDirForeign(), c.foreignInCopy);
        param.reset();
        // Without the station file the next case begins with a first start and does not inherit
        // the folder chosen in this one.
        QFile::remove(StationFile());
    }
}

// An older configuration naming an absolute folder outside the root is read as it stands and named
// foreign until the user chooses it here.
TEST_F(PrgParamCfg, AnOlderAbsoluteFolderOutsideTheRootIsForeignUntilChosen)
{
    QTemporaryDir outside;
    QDir().mkpath(outside.path() + QStringLiteral("/DATAPRG"));
    QDir().mkpath(root.path() + QStringLiteral("/DATAPRG"));
    {
        TExIniFile ini(StationFile());
        ini.WriteString(QStringLiteral("DataConnect"), QStringLiteral("IdStanice"),
                        QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
        ini.WriteString(QStringLiteral("DataConnect"), QStringLiteral("NetFileDir"), outside.path() + u'/');
    }
    param->LoadCfg();
    EXPECT_EQ(param->GetNetFileDir(), outside.path() + u'/');
    EXPECT_TRUE(param->IsNetFileDirForeign());
    // Setting the same value again is not an empty step: it records that the folder was chosen
    // here. After SaveCfg the mark outlives a restart, and the path keeps its trailing slash.
    param->SetNetFileDir(param->GetNetFileDir());
    param->SaveCfg();
    param = NewParam();
    param->LoadCfg();
    EXPECT_EQ(param->GetNetFileDir(), outside.path() + u'/');
    EXPECT_FALSE(param->IsNetFileDirForeign());
}

TEST_F(PrgParamCfg, CrashMarkerSurvivesSaveAndIsCleared)
{
    param->LoadCfg();
    EXPECT_FALSE(param->WasAppStarted());
    param->SetAppStarted();
    EXPECT_TRUE(param->WasAppStarted());
    // Shown to the user in the crash question: a Czech date and time whatever the system's language.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d{2}:\\d{2}$"))
                    .match(param->GetAppStarted())
                    .hasMatch())
        << param->GetAppStarted().toStdString();
    // Saving the configuration during a run must not drop the marker, or the next start could not
    // tell that the last run did not end properly.
    param->SaveCfg();
    param = NewParam();
    param->LoadCfg();
    EXPECT_TRUE(param->WasAppStarted());
    param->ClearAppStarted();
    EXPECT_FALSE(param->WasAppStarted());
    param = NewParam();
    EXPECT_FALSE(param->WasAppStarted());
}

} // namespace

namespace {

// Replaces the content byte for byte, with no ini layer between. A failed ASSERT leaves only this
// helper; the calling test is marked as failed but runs on.
void WriteFile(const QString &file, const QByteArray &content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A file that cannot be opened gives the same empty result as an empty one; compared with the
// non-empty garbage, both fail.
QByteArray ReadFile(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A station file that lost its identity is kept aside; the newest readable backup is offered.
TEST_F(PrgParamCfg, DamagedStationFileKeepsItsCopyAndOffersTheNewestReadableBackup)
{
    // The length is passed because the first byte is zero: taken as a plain C string, the text
    // would end there and be empty.
    const QByteArray garbage("\x00\xff\x12[DataConn", 13);
    const struct
    {
        const char *name;
        bool secondBackup; // a readable "Tovrel 2.bak" with an identity of its own
        bool backupsDamaged;
        int answer;         // to the offer; 0 when no backup can be offered
        const char *idFrom; // "first", "second" or "new"
    } cases[] = {
        {"BackupTaken", false, false, IDYES, "first"},
        {"NewestReadableBackupTaken", true, false, IDYES, "second"},
        {"NewIdentityChosen", false, false, IDNO, "new"},
        {"NoReadableBackup", false, true, 0, "new"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the station file, backups and set-aside copies of the previous case, so the
        // numbers in the expected file names start at 1 again.
        QDir(root.path()).removeRecursively();
        QDir().mkpath(root.path());
        param = NewParam();
        // This first start writes a sound station file and "Tovrel 1.bak", both with firstId. The
        // damage is done afterwards.
        param->LoadCfg();
        const QString firstId = param->GetIdStanice();
        const QString secondId = QStringLiteral("{00000000-0000-0000-0000-000000000002}");
        if (c.secondBackup) {
            TExIniFile second(Backup(2));
            second.WriteString(QStringLiteral("DataConnect"), QStringLiteral("IdStanice"), secondId);
            second.UpdateFile();
            WriteFile(Backup(3), garbage); // newer, but unreadable
        }
        if (c.backupsDamaged)
            WriteFile(Backup(1), garbage);
        WriteFile(StationFile(), garbage);

        // Must be in place, with its answer ready, before LoadCfg runs, because the message comes
        // from inside that call.
        ScriptedMessages messages;
        if (c.answer)
            messages.Answer(c.answer);
        param = NewParam();
        param->LoadCfg();
        ASSERT_EQ(messages.Asked().size(), 1u);
        const MessageRequest &told = messages.Last();
        EXPECT_NE(told.Text.indexOf(QStringLiteral("je poškozený")), -1);
        EXPECT_NE(told.Text.indexOf(QStringLiteral("Tovrel poškozený 1.cfg")), -1);
        // With a readable backup there is something to decide, so a question is asked. Without one
        // the user is only warned, and no answer is prepared.
        EXPECT_EQ(told.Kind, c.answer ? MessageKind::Question : MessageKind::Warning);
        if (c.secondBackup) {
            EXPECT_NE(told.Text.indexOf(QStringLiteral("Tovrel 2.bak")), -1);
        }
        // The damaged file is kept unchanged under its new name, so its bytes can still be
        // examined.
        EXPECT_EQ(ReadFile(root.path() + QStringLiteral("/DATAPRG/Tovrel poškozený 1.cfg")), garbage);

        // Empty stands for a newly made identity, whose value cannot be known beforehand; it is
        // then checked to be filled in and different from firstId.
        const QString expected = QString::fromLatin1(c.idFrom) == QLatin1String("first")    ? firstId
                                 : QString::fromLatin1(c.idFrom) == QLatin1String("second") ? secondId
                                                                                            : QString();
        if (expected.isEmpty()) {
            EXPECT_NE(param->GetIdStanice(), firstId);
            EXPECT_FALSE(param->GetIdStanice().isEmpty());
        } else {
            EXPECT_EQ(param->GetIdStanice(), expected);
        }
        // The station file holds the identity now; the next start asks nothing.
        ScriptedMessages none;
        param = NewParam();
        param->LoadCfg();
        EXPECT_TRUE(none.Asked().empty());
        EXPECT_EQ(param->GetIdStanice(), expected.isEmpty() ? param->GetIdStanice() : expected);
    }
}

TEST_F(PrgParamCfg, TheFormsFolderIsAStationSettingWithTheProgramsFormsFolderAsDefault)
{
    param->LoadCfg();
    EXPECT_EQ(param->GetFormsDir(), TBoPrgParam::DefaultFormsDir());
    EXPECT_TRUE(TBoPrgParam::DefaultFormsDir().endsWith(QStringLiteral("/Forms")));
    const QString folder = root.path() + QStringLiteral("/Tiskopisy");
    param->SetFormsDir(folder);
    param->SaveCfg();
    param = NewParam();
    param->LoadCfg();
    EXPECT_EQ(param->GetFormsDir(), folder) << "the setting comes back";
    // An empty folder is the way back to the default. The key is removed instead of storing the
    // default's path, so the station follows the program's own folder again.
    param->SetFormsDir(QString());
    param->SaveCfg();
    EXPECT_FALSE(TExIniFile(StationFile()).ValueExists(QStringLiteral("Param"), QStringLiteral("FormsDir")))
        << "back to the default, the key is gone";
    EXPECT_EQ(param->GetFormsDir(), TBoPrgParam::DefaultFormsDir());
}

TEST_F(PrgParamCfg, TheFormsLauncherIsAStationSettingEmptyByDefault)
{
    param->LoadCfg();
    EXPECT_TRUE(param->GetFormsLauncher().isEmpty()) << "the program is started itself";
    param->SetFormsLauncher(QStringLiteral("wine start /unix"));
    param->SaveCfg();
    param = NewParam();
    param->LoadCfg();
    EXPECT_EQ(param->GetFormsLauncher(), QStringLiteral("wine start /unix"));
    // Unlike the forms folder, an empty launcher has no default behind it: the getter returns the
    // empty text. Saving it removes the key all the same.
    param->SetFormsLauncher(QString());
    param->SaveCfg();
    EXPECT_FALSE(TExIniFile(StationFile()).ValueExists(QStringLiteral("Param"), QStringLiteral("FormsLauncher")));
}

} // namespace
