/*
 * Checks the functions that name the program's folders and files, the choice of the backup folder,
 * the import protocol and the single TBoPrgParam instance. The free functions take no parameter
 * object; they find the program root, the shared root and the run number through the one living
 * TBoPrgParam, so a test has to keep one alive while it calls them. Some folders hang on the
 * program root and others on the shared root, and the tests set the two equal or apart to tell
 * which is used.
 */
#include "data/ProgramFolders.h"
#include "data/PrgParam.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The order of the members matters: param is built from root.path(), so root has to be declared
// first.
class ProgramFolders : public testing::Test
{
protected:
    QTemporaryDir root;
    TBoPrgParam param{QStringLiteral("/opt/tovrel/bin"), {QStringLiteral("tovrel"), root.path()}};
    QString R() const { return root.path(); }
};

// One row of the folder table. The std::function lets plain functions and lambdas that supply an
// argument stand side by side; underRoot is added to the root as it is, so "" means the root
// itself.
struct FolderCase
{
    const char *routine;
    std::function<QString()> get;
    const char *underRoot;
};

TEST_F(ProgramFolders, EveryFolderUnderTheProgramRoot)
{
    // Makes the shared root equal to the program root, so the shared folders fit the same table.
    // Without this line GetNetFileDir would still return the DATAPRG folder.
    param.SetNetFileDir(R());
    const FolderCase cases[] = {
        {"GetProgramRootDir", GetProgramRootDir, ""},
        {"GetDataPrgDir", GetDataPrgDir, "/DATAPRG"},
        {"GetWorkRootDir", GetWorkRootDir, "/DATAPRG/WORK"},
        {"GetResourceDir", GetResourceDir, "/DATAPRG/RESOURCE"},
        {"GetMapaDir", GetMapaDir, "/DATAPRG/RESOURCE/MAPA"},
        {"GetObrazyDir", GetObrazyDir, "/DATAPRG/OBRAZY"},
        {"GetObrazyGDataDir", GetObrazyGDataDir, "/DATAPRG/OBRAZY/GDATA"},
        {"GetObrazyUcDir", GetObrazyUcDir, "/DATAPRG/OBRAZY/UC"},
        {"GetPrikladyDir", GetPrikladyDir, "/DATAPRG/OBRAZY/UC/PRIKLADY"},
        {"GetPrikladyTypeDir(P)", [] { return GetPrikladyTypeDir(QStringLiteral("P")); },
         "/DATAPRG/OBRAZY/UC/PRIKLADY/PU"},
        {"GetNovaDir", GetNovaDir, "/DATAPRG/OBRAZY/UC/NOVA"},
        {"GetNovaSpolecneDir", GetNovaSpolecneDir, "/DATAPRG/OBRAZY/UC/NOVA/SPOLECNE"},
        {"GetNovaTypeDir(C)", [] { return GetNovaTypeDir(QStringLiteral("C")); }, "/DATAPRG/OBRAZY/UC/NOVA/JUNev"},
        {"GetNovaTypeYearDir(J, 2006)", [] { return GetNovaTypeYearDir(QStringLiteral("J"), 2006); },
         "/DATAPRG/OBRAZY/UC/NOVA/JU/2006"},
        {"GetLocalDataDir", GetLocalDataDir, "/DATA"},
        {"GetLocalFirmaDir", [] { return GetLocalFirmaDir(QStringLiteral("Novak")); }, "/DATA/Novak"},
        {"GetHelpDir", GetHelpDir, "/HELP"},
        {"GetFormsGuideHelpFile", GetFormsGuideHelpFile, "/HELP/Pokyny.chm"},
        {"GetUtilsDir", GetUtilsDir, "/UTILS"},
        {"GetSestavyDir", GetSestavyDir, "/Sestavy"},
        {"GetVarnestaDir", GetVarnestaDir, "/Sestavy/Varnesta"},
        {"GetPredlohyDir", GetPredlohyDir, "/Sestavy/Varnesta/Predlohy"},
        {"GetObjednavkaTemplateFile", GetObjednavkaTemplateFile, "/DATAPRG/RESOURCE/Objednavka.rtf"},
        {"GetDodavatelFile", GetDodavatelFile, "/DATAPRG/RESOURCE/Dodavatel.txt"},
        {"GetEmailTemplateFile", GetEmailTemplateFile, "/DATAPRG/RESOURCE/EmailSablona.txt"},
        {"GetXmlSchemaFile", GetXmlSchemaFile, "/DATAPRG/RESOURCE/XMLDocumentSchema.xsd"},
        {"GetNetFileDir", GetNetFileDir, ""},
        {"GetSharedDataPrgDir", GetSharedDataPrgDir, "/DATAPRG"},
        {"GetSharedDataDir", GetSharedDataDir, "/DATA"},
        {"GetFiltryDir", GetFiltryDir, "/DATAPRG/GDATA/S/Filtry"},
    };
    for (const FolderCase &c : cases)
        EXPECT_EQ(c.get(), R() + QString::fromUtf8(c.underRoot)) << c.routine;
    // Only the folder of the laws help is fixed here, not its file name.
    EXPECT_TRUE(GetLawsHelpFile().startsWith(R() + QStringLiteral("/HELP/")));
    EXPECT_EQ(QFileInfo(GetRepairProgramFile()).path(), R());
}

TEST_F(ProgramFolders, ParameterFoldersOfThisRun)
{
    // A shared root elsewhere shows which folders follow it: GDATA/S and the shared DATA do, while
    // GDATA/L, the work folders and Exporty stay under the program root.
    param.SetNetFileDir(QStringLiteral("/srv/ucto"));
    // The private and work folders end with the run number, so it is taken before they are asked
    // for: run 3 would use Pri3 and Wrk3.
    param.TakeRunNumber();
    const QString n = QString::number(param.GetRunNumber());
    EXPECT_EQ(param.GetPrivateDir(), R() + QStringLiteral("/DATAPRG/WORK/Pri") + n);
    EXPECT_EQ(param.GetWorkDir(), R() + QStringLiteral("/DATAPRG/WORK/Wrk") + n);
    EXPECT_EQ(GetRunWorkDir(), param.GetWorkDir());
    EXPECT_EQ(GetReportIniFile(), param.GetWorkDir() + QStringLiteral("/Sestavy.ini"));
    EXPECT_EQ(param.GetStationGDataLDir(), R() + QStringLiteral("/DATAPRG/GDATA/L"));
    EXPECT_EQ(param.GetSharedGDataDir(), QStringLiteral("/srv/ucto/DATAPRG/GDATA/S"));
    EXPECT_EQ(param.GetSharedFiltryDir(), QStringLiteral("/srv/ucto/DATAPRG/GDATA/S/Filtry"));
    EXPECT_EQ(param.GetLocalDataDir(), R() + QStringLiteral("/DATA"));
    EXPECT_EQ(param.GetSharedDataDir(), QStringLiteral("/srv/ucto/DATA"));
    EXPECT_EQ(param.GetExportDir(), R() + QStringLiteral("/Exporty"));
}

TEST_F(ProgramFolders, SharedRootStoredWithBackslashesAndTrailingSeparator)
{
    param.SetNetFileDir(QStringLiteral("\\srv\\ucto\\"));
    // The trailing separator is kept in the stored root; the joined name must still have one slash
    // before DATA, and the text for the user drops it.
    EXPECT_EQ(GetNetFileDir(), QStringLiteral("/srv/ucto/"));
    EXPECT_EQ(GetSharedDataDir(), QStringLiteral("/srv/ucto/DATA"));
    EXPECT_EQ(param.GetDataLocationText(), QStringLiteral("Umístění dat programu: /srv/ucto"));
}

TEST_F(ProgramFolders, SharedRootBeforeTheStationFileIsReadIsTheStationFolder)
{
    // Neither LoadCfg nor SetNetFileDir has run, so this is the value the object starts with,
    // trailing slash included.
    EXPECT_EQ(GetNetFileDir(), R() + QStringLiteral("/DATAPRG/"));
}

TEST_F(ProgramFolders, EmptySharedRootGivesRelativeNames)
{
    param.SetNetFileDir(QString());
    // Joining to an empty root adds no slash. A result of "/DATA" would point to the root of the
    // file system instead of a relative folder.
    EXPECT_EQ(GetSharedDataDir(), QStringLiteral("DATA"));
    EXPECT_EQ(GetFiltryDir(), QStringLiteral("DATAPRG/GDATA/S/Filtry"));
}

TEST_F(ProgramFolders, BackupFolderOnTheVolumeOfTheRootPerDataVersion)
{
    // The folder name carries the version without its dot: 1.2 gives TOVRELv12.
    QString version = param.GetMajorMinorVersion();
    version.remove(QLatin1Char('.'));
    const QString volume = QStorageInfo(R()).rootPath();
    EXPECT_EQ(GetBackupDir(),
              JoinPath(JoinPath(volume, QStringLiteral("ZALOHY")), QStringLiteral("TOVRELv") + version));
}

// A volume root a normal user cannot write to (the root of a Linux system) would make the first backup
// fail: the backups then go under the program root.
TEST_F(ProgramFolders, BackupFolderUnderTheProgramRootWhereTheVolumeCannotBeWritten)
{
    QString version = param.GetMajorMinorVersion();
    version.remove(QLatin1Char('.'));
    const QString name = QStringLiteral("/ZALOHY/TOVRELv") + version;
    // The volume "/" is the delicate row: the name must become /ZALOHY/..., not //ZALOHY/...,
    // hence the empty expected prefix.
    const struct
    {
        const char *name;
        bool volumeWritable;
        const char *volume;
        const char *expected;
    } cases[] = {
        {"WritableVolume", true, "/media/data", "/media/data"},
        {"WritableSystemRoot", true, "/", ""},
        {"SystemRootOfNormalUser", false, "/", "/home/jana/Tovrel"},
        {"ReadOnlyVolume", false, "/media/data", "/home/jana/Tovrel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList asked;
        // The writability check is passed in as a function, so the volumes in the table need not
        // exist and the real system root is left alone.
        const QString dir = BackupDirUnder(QString::fromUtf8(c.volume), QStringLiteral("/home/jana/Tovrel"),
                                           [&](const QString &folder) {
                                               asked << folder;
                                               return c.volumeWritable;
                                           });
        EXPECT_EQ(dir, QString::fromUtf8(c.expected) + name);
        const QString volume = QString::fromUtf8(c.volume);
        // The check is asked once, about the full backup folder on the volume. The fallback under
        // the program root is taken without asking.
        EXPECT_EQ(asked, QStringList{(volume == QLatin1String("/") ? QString() : volume) + name});
    }
}

TEST_F(ProgramFolders, FolderCanBeMadeOrWrittenWhereItsNearestExistingFolderIsWritable)
{
    ASSERT_TRUE(QDir(R()).mkpath(QStringLiteral("ZALOHY")));
    QFile file(R() + QStringLiteral("/soubor.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // For a missing folder the nearest existing one above decides: /ZALOHY for the second row, the
    // root itself for /A/B/C. In the last row that is a file, under which no folder can be made.
    const struct
    {
        const char *name;
        const char *under;
        bool can;
    } cases[] = {
        {"ExistingFolder", "/ZALOHY", true},
        {"MissingUnderExisting", "/ZALOHY/TOVRELv01", true},
        {"SeveralMissingLevels", "/A/B/C", true},
        {"UnderAFile", "/soubor.txt/ZALOHY", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanMakeOrWriteFolder(R() + QString::fromUtf8(c.under)), c.can);
    }
}

TEST_F(ProgramFolders, ImportProtocolInTheRunWorkFolder)
{
    // An empty name means that no import is running.
    EXPECT_TRUE(GetImportLogFile().isEmpty());
    param.TakeRunNumber();
    // Takes a bare file name; the work folder of this run is put before it, which is why the run
    // number is taken first.
    SetImportLogFile(QStringLiteral("Import.txt"));
    EXPECT_EQ(GetImportLogFile(), param.GetWorkDir() + QStringLiteral("/Import.txt"));
    ClearImportLogFile();
    EXPECT_TRUE(GetImportLogFile().isEmpty());
}

TEST_F(ProgramFolders, ImportProtocolAppendsLinesAndIsSilentWhenNoImportRuns)
{
    param.TakeRunNumber();
    // With no protocol file set the line is dropped, and the work folder must not be made for it
    // either.
    WriteImportLog(QStringLiteral("nic"));
    EXPECT_FALSE(QFileInfo::exists(param.GetWorkDir()));
    // Taking a run number does not create the work folder, as the check above shows, so the test
    // makes it before writing.
    ASSERT_TRUE(QDir().mkpath(param.GetWorkDir()));
    SetImportLogFile(QStringLiteral("Import.txt"));
    WriteImportLog(QStringLiteral("Firma Novák"));
    WriteImportLog(QStringLiteral("Hotovo"));
    QFile file(GetImportLogFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is in code page 1250 with CR LF after each line, so its bytes are decoded before
    // comparing. Both lines are present, so the second call added to the file and did not replace
    // it.
    EXPECT_EQ(FromCp1250(file.readAll()), QStringLiteral("Firma Novák\r\nHotovo\r\n"));
}

// The second entry of the argument list names the program root; the first is the program itself.
// The blocks end the life of one object before the next is built, as two cannot exist together.
TEST(ProgramRoot, FirstArgumentElseTheProgramFolder)
{
    {
        const TBoPrgParam param(QStringLiteral("/opt/tovrel/bin"),
                                {QStringLiteral("tovrel"), QStringLiteral("/data/Kniha")});
        EXPECT_EQ(GetDataPrgDir(), QStringLiteral("/data/Kniha/DATAPRG"));
        EXPECT_EQ(param.GetProgramDir(), QStringLiteral("/opt/tovrel/bin"));
    }
    {
        const TBoPrgParam param(QStringLiteral("/opt/tovrel/bin"), {QStringLiteral("tovrel")});
        EXPECT_EQ(GetProgramRootDir(), QStringLiteral("/opt/tovrel/bin"));
        EXPECT_EQ(GetHelpDir(), QStringLiteral("/opt/tovrel/bin/HELP"));
    }
    {
        // An empty argument counts as a missing one; otherwise the root would be empty and the
        // folder names relative.
        const TBoPrgParam param(QStringLiteral("/opt/tovrel/bin"), {QStringLiteral("tovrel"), QString()});
        EXPECT_EQ(GetProgramRootDir(), QStringLiteral("/opt/tovrel/bin"));
    }
    {
        const TBoPrgParam param(QStringLiteral("/opt/tovrel/bin"),
                                {QStringLiteral("tovrel"), QStringLiteral("D:\\Kniha")});
        // A root given with backslashes is turned to forward slashes before folder names are
        // joined to it.
        EXPECT_EQ(GetDataPrgDir(), QStringLiteral("D:/Kniha/DATAPRG"));
    }
}

TEST(ProgramRoot, OneInstanceOnly)
{
    // Holds only while no instance exists, so the tests before this one must have destroyed
    // theirs.
    EXPECT_THROW(PrgParam(), Exception);
    const TBoPrgParam param(QStringLiteral("/opt/tovrel/bin"), {QStringLiteral("tovrel")});
    // The addresses are compared: PrgParam() has to return this very object, not a copy.
    EXPECT_EQ(&PrgParam(), &param);
    // The constructor refuses a second instance while the first one lives, and the first stays in
    // use.
    EXPECT_THROW(TBoPrgParam(QStringLiteral("/x"), {}), Exception);
}

TEST(OrgTypeFolder, ByExactCapitalLetter)
{
    // The match is on the whole text and its case. What is not a known letter, such as "j", "" or
    // "JU", falls back to DU, the same folder as for a household, so a wrong type gives no error.
    // R and V share one folder.
    const struct
    {
        const char *name;
        const char *type;
        const char *folder;
    } cases[] = {
        {"single entry", "J", "JU"},        {"single entry, small business", "C", "JUNev"},
        {"double entry", "P", "PU"},        {"double entry, small business", "N", "PUNev"},
        {"budget body R", "R", "PURozPri"}, {"budget body V", "V", "PURozPri"},
        {"household", "H", "DU"},           {"a small letter falls back", "j", "DU"},
        {"no letter falls back", "", "DU"}, {"two letters fall back", "JU", "DU"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetOrgTypeFolder(QString::fromUtf8(c.type)), QString::fromUtf8(c.folder)) << c.type;
    }
}

} // namespace
