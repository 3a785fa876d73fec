#include "data/update/FolderUpdateSource.h"
#include "data/update/UpdateArchive.h"
#include "lib/util/ZipFiles.h"
#include "platform/sys/Exception.h"
#include "tests/data/update/UpdateFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <zip.h>

namespace {

const QString RunOk = QStringLiteral("Aktualizace proběhla v pořádku.");
const QString RunFailed =
    QStringLiteral("Během aktualizace došlo při stahování některé součásti k chybě. Zopakujte aktualizaci.");

std::unique_ptr<TUpdateSource> Folder(const QString &dir)
{
    return std::make_unique<TFolderUpdateSource>(dir);
}

QStringList DefIds(const TUpdater &u)
{
    QStringList ids;
    for (const TDefCandidate &d : u.SelectDefs)
        ids.append(d.DefID);
    return ids;
}

} // namespace

class UpdaterTest : public UpdateFixture
{};

TEST_F(UpdaterTest, FolderUpdateInstallsDefinitionsAndLists)
{
    WriteStandardSource();
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(Folder(SourceDir())));
    EXPECT_EQ(DefIds(*u), (QStringList{"A", "C"}));
    ASSERT_EQ(u->SelectLists.size(), 1u);
    EXPECT_EQ(u->SelectLists.front().Seznam(), QStringLiteral("KURZY"));
    EXPECT_TRUE(QFileInfo::exists(u->UpdateInfoFile()));

    EXPECT_FALSE(u->ApplyUpdates());
    EXPECT_EQ(m_messages.Last().Text, RunOk);
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Defs/A.fde")), QByteArray("definice A"));
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Defs/A.fdr")), QByteArray("sestava A"));
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Defs/C.fde")), QByteArray("definice C"));
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Lists/KURZY_2.fab")), QByteArray("kurzy"));
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Lists/KURZY_2.fav")), QByteArray("pohled"));
    EXPECT_TRUE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Lists/lists.fab")));

    const TListTable defs = LocalDefsFile();
    ASSERT_EQ(defs.Rows.size(), 2);
    EXPECT_EQ(ListInt(defs.Rows.at(0).at(DefsCol::VerzeRep)), 1);
    EXPECT_TRUE(defs.Rows.at(0).at(DefsCol::PopisZmen).isNull()); // not written by the update
    const TListTable lists = LocalListsFile();
    ASSERT_EQ(lists.Rows.size(), 1);
    EXPECT_EQ(ListInt(lists.Rows.at(0).at(ListsCol::Version)), 2);
    EXPECT_TRUE(lists.Rows.at(0).at(ListsCol::Size).isNull());

    // The next search finds nothing new.
    auto again = NewUpdater();
    EXPECT_FALSE(again->FindUpdates(Folder(SourceDir())));
}

TEST_F(UpdaterTest, UnmarkedRowsAreNeitherFetchedNorRecorded)
{
    WriteStandardSource();
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(Folder(SourceDir())));
    u->SelectDefs.front().Aktualizovat = false;
    u->SelectLists.front().Aktualizovat = false;
    u->ApplyUpdates();
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Defs/A.fde")));
    EXPECT_TRUE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Defs/C.fde")));
    EXPECT_EQ(LocalDefsFile().Rows.size(), 1);
    EXPECT_TRUE(LocalListsFile().Rows.isEmpty());
}

TEST_F(UpdaterTest, TamperedFileIsRefusedAndNothingOfItsRowInstalled)
{
    WriteStandardSource();
    WriteSource(QStringLiteral("2006/Defs/A.fdr"), "podvržená sestava");
    WriteSource(QStringLiteral("2006/Lists/KURZY_2.fav"), "podvržený pohled");
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(Folder(SourceDir())));
    u->ApplyUpdates();
    EXPECT_EQ(m_messages.Last().Text, RunFailed);
    // The definition's report failed: the definition is installed without it, the tampered file never.
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Defs/A.fdr")));
    EXPECT_FALSE(QFileInfo::exists(QDir(ProgramDir()).filePath(QStringLiteral("Update/Defs/A.fdr"))));
    // The list's second file failed: nothing of the list is installed or recorded.
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Lists/KURZY_2.fab")));
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Lists/KURZY_2.fav")));
    EXPECT_TRUE(LocalListsFile().Rows.isEmpty());
    EXPECT_TRUE(m_report.Lines.join(u'\n').contains(QStringLiteral("KURZY_2.fav neodpovídá podepsanému seznamu")));
}

TEST_F(UpdaterTest, TamperedDefinitionIsNotRecorded)
{
    WriteStandardSource();
    WriteSource(QStringLiteral("2006/Defs/A.fde"), "podvržená definice");
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(Folder(SourceDir())));
    u->ApplyUpdates();
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Defs/A.fde")));
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Defs/A.fdr")));
    const TListTable defs = LocalDefsFile();
    ASSERT_EQ(defs.Rows.size(), 1);
    EXPECT_EQ(ListText(defs.Rows.first().at(DefsCol::DefID)), QStringLiteral("C"));
}

class RefusedSourceTest : public UpdateFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    void Spoil(const std::string &how)
    {
        if (how == "BadSignature")
            Sign(NewSecretKey());
        else if (how == "ListsChangedAfterSigning") {
            WriteDefs({Def(QStringLiteral("A"), 9, 0, QStringLiteral("Daně"))});
            WriteLists({List(5, QStringLiteral("KURZY"), 3)});
        } else if (how == "NoSignature")
            QFile::remove(QDir(SourceDir()).filePath(TUpdateManifest::SignatureName));
        else if (how == "ManifestChanged")
            WriteSource(TUpdateManifest::ManifestName, "0000  2006/Defs/A.fde\n");
    }
};

TEST_P(RefusedSourceTest, OffersNothingAndChangesNothing)
{
    WriteStandardSource();
    Spoil(GetParam());
    auto u = NewUpdater();
    EXPECT_FALSE(u->FindUpdates(Folder(SourceDir())));
    EXPECT_FALSE(u->HasSelections());
    u->ApplyUpdates();
    EXPECT_FALSE(QFileInfo::exists(QDir(ProgramDir()).filePath(QStringLiteral("Forms/DataPrg/Defs/A.fde"))));
    EXPECT_TRUE(LocalDefsFile().Rows.isEmpty());
    EXPECT_TRUE(LocalListsFile().Rows.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sources, RefusedSourceTest,
                         ::testing::Values("BadSignature", "ListsChangedAfterSigning", "NoSignature",
                                           "ManifestChanged"),
                         [](const auto &info) { return std::string(info.param); });

TEST_F(UpdaterTest, BadSignatureIsReportedToTheUser)
{
    WriteStandardSource();
    Sign(NewSecretKey());
    auto u = NewUpdater();
    EXPECT_FALSE(u->FindUpdates(Folder(SourceDir())));
    ASSERT_FALSE(m_messages.Asked().empty());
    EXPECT_TRUE(m_messages.Last().Text.contains(QStringLiteral("nemá platný podpis")));
    EXPECT_TRUE(u->Aborted());
}

TEST_F(UpdaterTest, NamesThatLeaveTheirFolderAreNeverOffered)
{
    WriteDefs({Def(QStringLiteral("../../evil"), 1, 0, QStringLiteral("Daně")),
               Def(QStringLiteral("A"), 1, 0, QStringLiteral("Daně"))});
    WriteSource(QStringLiteral("2006/Defs/A.fde"), "definice A");
    WriteLists({List(1, QStringLiteral("../x"), 1)});
    ListRow module(PrgsColumns().size());
    module[PrgsCol::UpdateName] = QStringLiteral("jadro");
    module[PrgsCol::ProgramName] = QStringLiteral("tovrel");
    module[PrgsCol::Path] = QStringLiteral("..\\..\\bin");
    module[PrgsCol::Version] = QStringLiteral("0.1.0.0");
    WriteSource(QStringLiteral("2006/tovrel/prgs.pdl"), WriteListText({module}, PrgsColumns()));
    Sign();
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(Folder(SourceDir())));
    EXPECT_EQ(DefIds(*u), QStringList{"A"});
    EXPECT_TRUE(u->SelectLists.empty());
    EXPECT_TRUE(u->SelectPrgs.empty());
    EXPECT_TRUE(m_report.Lines.join(u'\n').contains(QStringLiteral("\"../../evil\"")));
}

TEST_F(UpdaterTest, OnlyNewPeriodIsRecordedWithoutFetching)
{
    WriteLocalDefs({Def(QStringLiteral("A"), 3, 2, QStringLiteral("Daně"), QDate(2006, 1, 1))});
    WriteDefs({Def(QStringLiteral("A"), 3, 2, QStringLiteral("Daně"), QDate(2006, 1, 1), QDate(2007, 12, 31))});
    Sign();
    auto u = NewUpdater();
    u->LoadDefGroups(TempDir() + QStringLiteral("/none.cfg"));
    ASSERT_TRUE(u->FindUpdates(Folder(SourceDir())));
    ASSERT_EQ(u->SelectDefs.size(), 1u);
    EXPECT_TRUE(u->SelectDefs.front().OnlyPeriod);
    EXPECT_EQ(u->SelectDefs.front().VelikostAll(), 0);
    u->ApplyUpdates();
    EXPECT_EQ(m_messages.Last().Text, RunOk);
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Defs/A.fde")));
    EXPECT_EQ(ListDate(LocalDefsFile().Rows.first().at(DefsCol::PlatnostDo)), QDate(2007, 12, 31));
}

TEST_F(UpdaterTest, NewDatesOfADefinitionNotTakenAreNotRecorded)
{
    WriteLocalDefs({Def(QStringLiteral("A"), 3, 2, QStringLiteral("Daně"), QDate(2006, 1, 1)),
                    Def(QStringLiteral("B"), 1, 0, QStringLiteral("Daně"), QDate(2006, 1, 1))});
    WriteDefs({Def(QStringLiteral("A"), 3, 2, QStringLiteral("Daně"), QDate(2006, 1, 1), QDate(2007, 12, 31)),
               Def(QStringLiteral("B"), 1, 0, QStringLiteral("Daně"), QDate(2006, 1, 1), QDate(2007, 12, 31))});
    Sign();
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(Folder(SourceDir())));
    u->SelectDefs.at(1).Aktualizovat = false;
    u->ApplyUpdates();
    const TListTable defs = LocalDefsFile();
    EXPECT_EQ(ListDate(defs.Rows.at(0).at(DefsCol::PlatnostDo)), QDate(2007, 12, 31));
    EXPECT_TRUE(defs.Rows.at(1).at(DefsCol::PlatnostDo).isNull());
}

TEST_F(UpdaterTest, LanguageVariantsAreFetchedAndListedOnce)
{
    ListRow a = Def(QStringLiteral("A"), 1, 1, QStringLiteral("Daně"));
    a[DefsCol::VariantySestav] = QStringLiteral("EN,DE");
    WriteDefs({a});
    WriteSource(QStringLiteral("2006/Defs/A.fde"), "definice A");
    WriteSource(QStringLiteral("2006/Defs/A.fdr"), "sestava A");
    WriteSource(QStringLiteral("2006/Defs/A#EN.fdr"), "EN");
    WriteSource(QStringLiteral("2006/Defs/A#DE.fdr"), "DE");
    Sign();
    for (int run = 0; run < 2; ++run) {
        auto u = NewUpdater();
        u->LangVersions = true;
        u->AllForms = true;
        ASSERT_TRUE(u->FindUpdates(Folder(SourceDir())));
        u->ApplyUpdates();
    }
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Defs/A#DE.fdr")), QByteArray("DE"));
    EXPECT_EQ(ListText(LocalDefsFile().Rows.first().at(DefsCol::VariantySestav)), QStringLiteral("EN,DE"));
}

TEST_F(UpdaterTest, InstalledFileIsReplacedWhole)
{
    WriteStandardSource();
    QDir().mkpath(QDir(ProgramDir()).filePath(QStringLiteral("Forms/DataPrg/Defs")));
    QFile old(QDir(ProgramDir()).filePath(QStringLiteral("Forms/DataPrg/Defs/A.fde")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stará definice, delší než nová");
    old.close();
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(Folder(SourceDir())));
    u->ApplyUpdates();
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Defs/A.fde")), QByteArray("definice A"));
    QDirIterator it(QDir(ProgramDir()).filePath(QStringLiteral("Forms/DataPrg/Defs")), {QStringLiteral("*.novy")},
                    QDir::Files);
    EXPECT_FALSE(it.hasNext());
}

// ---- zip archives

TEST_F(UpdaterTest, ZipArchiveIsASource)
{
    WriteStandardSource();
    QStringList files;
    QDirIterator it(SourceDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    const QString zip = TempDir() + QStringLiteral("/upd2006.ZIP");
    QString error;
    ASSERT_TRUE(ZipFiles(zip, files, SourceDir(), error, true, 6)) << error.toStdString();
    ASSERT_TRUE(IsZipFile(zip));
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(std::make_unique<TZipUpdateSource>(zip)));
    u->ApplyUpdates();
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Defs/A.fde")), QByteArray("definice A"));
}

TEST_F(UpdaterTest, ArchiveWithAPathOutOfItsFolderIsRefusedWhole)
{
    const QString zipPath = TempDir() + QStringLiteral("/zlý.zip");
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const char *name : {"2006/Defs/A.fde", "../unikl.txt"}) {
        zip_source_t *s = zip_source_buffer(z, "x", 1, 0);
        ASSERT_GE(zip_file_add(z, name, s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
    const QString target = TempDir() + QStringLiteral("/rozbaleno/uvnitr");
    QDir().mkpath(target);
    EXPECT_THROW(ExtractUpdateArchive(zipPath, target), Exception);
    EXPECT_FALSE(QFileInfo::exists(TempDir() + QStringLiteral("/rozbaleno/unikl.txt")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/2006/Defs/A.fde")));
}

TEST(UpdateArchive, ZipIsKnownByItsExtension)
{
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("a.txt"));
    QFile(txt).open(QIODevice::WriteOnly);
    EXPECT_FALSE(IsZipFile(txt));
    EXPECT_FALSE(IsZipFile(dir.filePath(QStringLiteral("chybi.zip"))));
}

// ---- a stop by the user

namespace {

// Stops the run at the given turn of the event loop after it is armed, as a press of Storno would.
class StoppingReport : public RecordingReport
{
public:
    void ProcessMessages() override
    {
        if (Updater && ++m_turns == StopAt)
            Updater->SetAborted(true);
    }
    void AbortUpdate() override { ++AbortCalls; }

    TUpdater *Updater = nullptr;
    int StopAt = 0;
    int AbortCalls = 0;

private:
    int m_turns = 0;
};

} // namespace

TEST_F(UpdaterTest, StopBeforeTheRunStartsNothing)
{
    WriteStandardSource();
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(Folder(SourceDir())));
    u->SetAborted(true);
    EXPECT_FALSE(u->ApplyUpdates());
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Defs/defs.fdl")));
}

TEST_F(UpdaterTest, StopDuringTheRunInstallsNothingOfTheStoppedKind)
{
    WriteStandardSource();
    StoppingReport stopping;
    TUpdater u(TUpdateFolders(ProgramDir()), stopping);
    u.PublicKey = m_publicKey;
    u.Year = 2006;
    ASSERT_TRUE(u.FindUpdates(Folder(SourceDir())));
    stopping.Updater = &u;
    stopping.StopAt = 2;
    EXPECT_THROW(u.ApplyUpdates(), EAbort);
    EXPECT_EQ(stopping.AbortCalls, 1);
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Defs/A.fde")));
    EXPECT_TRUE(LocalDefsFile().Rows.isEmpty());
}
