#include "BackupFixture.h"
#include "tests/support/SourceTree.h"

#include "data/ProgramFolders.h"
#include "data/backup/ArchiveBlocks.h"
#include "data/backup/BackupArchive.h"
#include "data/backup/BackupKinds.h"
#include "data/backup/BackupNames.h"
#include "data/backup/BackupRun.h"
#include "data/backup/RestoreRun.h"
#include "data/company/TDbFirma.h"
#include "platform/db/FolderReplacement.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

void WriteText(const QString &file, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
}

QByteArray ReadText(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class BackupRestore : public BackupFixture
{
protected:
    QString archive() const { return root.filePath(QStringLiteral("zalohy/1224vše.zip")); }

    // Two companies, one with shared data kept in the company file, and every kind of program data.
    QList<TArchivaceItem *> everything()
    {
        TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
        TBoFirma &beta = makeCompany(QStringLiteral("Beta"), true, true);
        WriteText(JoinPath(param->GetNetFileDir(), QStringLiteral("TovrelSpravce.ini")), "[Main]\nBarva=1\n");
        WriteText(JoinPath(GetSestavyDir(), QStringLiteral("Ucetni/Denik.qr2")), "sestava");
        WriteText(JoinPath(param->GetSharedFiltryDir(), QStringLiteral("Faktury.txt")), "filtr");
        DbFirma().Database().ExecSQL(QStringLiteral("INSERT INTO GZWP (PohledID, Form, Pohled) VALUES (?, ?, ?)"),
                                     {1, QStringLiteral("Faktury"), QStringLiteral("Vše")});
        QList<TArchivaceItem *> list{firmaItem(alfa), firmaItem(beta)};
        for (int kind : BackupKindsInDialogOrder)
            list << kindItem(kind);
        return list;
    }

    // Changes every part of the data the archive holds.
    void spoil()
    {
        for (const auto &firma : firmy) {
            TDatabase ledger(JoinPath(firma->GetDataDir(), QStringLiteral("LDATA/S")));
            ledger.ExecSQL(QStringLiteral("DELETE FROM LFIRMAUC"));
            ledger.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC (NazevUctu, BaUcet) VALUES ('X', 'nový')"));
            QFile::remove(JoinPath(firma->GetFirmaVzoryDir(), QStringLiteral("Faktura.txt")));
        }
        TDatabase local(param->GetStationGDataLDir());
        local.ExecSQL(QStringLiteral("DELETE FROM GBANKY"));
        DbFirma().Database().ExecSQL(QStringLiteral("DELETE FROM GKALEND"));
        DbFirma().Database().ExecSQL(QStringLiteral("DELETE FROM GZWP"));
        WriteText(JoinPath(param->GetNetFileDir(), QStringLiteral("TovrelSpravce.ini")), "[Main]\nBarva=2\n");
        WriteText(JoinPath(param->GetSharedFiltryDir(), QStringLiteral("Faktury.txt")), "jiný filtr");
    }

    void restoreAll(const QString &file)
    {
        TBackupArchive opened(file, extractDir());
        ASSERT_TRUE(opened.VersionOk(param->GetMajorMinorVersion()));
        auto restored = opened.TakeItems();
        TRestoreRun run(opened, root.filePath(QStringLiteral("prace")));
        for (const auto &item : restored)
            if (item->IsProgramData())
                run.RestoreKind(item->Kind);
        auto list = loadFirmy();
        QList<TObnovaItem *> companies;
        for (const auto &item : restored)
            if (item->IsFirma())
                companies << item.get();
        run.DecideFirmaActions(companies, *list, false, false, true, {}, QStringLiteral("Obnova"));
        for (TObnovaItem *item : companies) {
            item->Shared = firmy[size_t(item == companies.first() ? 0 : 1)]->SitovaData;
            run.RestoreFirma(*item, *list);
        }
    }

    // The first company of the archive restored over the one of its designation, without questions.
    void restoreFirstCompany(const QString &file) { restoreCompany(file, 0, false); }
    // A company of the archive restored over the one of its designation, without questions, as local or
    // shared data.
    void restoreCompany(const QString &file, int index, bool shared)
    {
        TBackupArchive opened(file, extractDir());
        auto restored = opened.TakeItems();
        TRestoreRun run(opened, root.filePath(QStringLiteral("prace")));
        auto list = loadFirmy();
        QList<TObnovaItem *> companies{restored[size_t(index)].get()};
        run.DecideFirmaActions(companies, *list, shared, false, true, {}, QStringLiteral("Obnova"));
        ASSERT_EQ(companies.size(), 1);
        run.RestoreFirma(*companies[0], *list);
    }
    // The folders beside the companies' folders, the hidden ones of a restore too.
    static QStringList companyFolders(const QString &base)
    {
        return QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    // The tables a company folder made again at this place would find of its shared part, in its company
    // file and in its ledger folder's own file; the place is left without either file.
    static QStringList sharedTablesLeftAt(const QString &companyFolder)
    {
        const QString ledger = JoinPath(companyFolder, QStringLiteral("LDATA/S"));
        QStringList names = TDatabase(ledger).TableNames();
        TDatabase::CreateCompanyFile(companyFolder);
        names << TDatabase(ledger).TableNames();
        RemoveDataFolder(ledger);
        QFile::remove(JoinPath(companyFolder, TDatabase::CompanyFileName()));
        return names;
    }
};

TEST_F(BackupRestore, RoundTripGivesBackEveryTable)
{
    const QList<TArchivaceItem *> list = everything();
    const auto before = dumpAll();
    ASSERT_TRUE(backup(archive(), list));
    ASSERT_TRUE(QFileInfo::exists(archive()));
    EXPECT_FALSE(QFileInfo::exists(archive() + QStringLiteral(".tmp")));

    spoil();
    ASSERT_NE(dumpAll(), before);
    restoreAll(archive());

    const auto after = dumpAll();
    EXPECT_EQ(after.keys(), before.keys());
    for (const QString &folder : before.keys()) {
        SCOPED_TRACE(folder.toStdString());
        for (const QString &table : before[folder].keys()) {
            SCOPED_TRACE(table.toStdString());
            // The restored list of users starts with no sessions and a new founding time.
            if (table == QLatin1String("GSESSION") || table == QLatin1String("GVERSION"))
                continue;
            EXPECT_EQ(after[folder][table], before[folder][table]);
        }
    }
    for (const auto &firma : firmy)
        EXPECT_EQ(ReadText(JoinPath(firma->GetFirmaVzoryDir(), QStringLiteral("Faktura.txt"))),
                  "vzor " + firma->Oznaceni.toUtf8());
    EXPECT_EQ(ReadText(JoinPath(param->GetNetFileDir(), QStringLiteral("TovrelSpravce.ini"))), "[Main]\nBarva=1\n");
    EXPECT_EQ(ReadText(JoinPath(param->GetSharedFiltryDir(), QStringLiteral("Faktury.txt"))), "filtr");
    EXPECT_EQ(ReadText(JoinPath(GetSestavyDir(), QStringLiteral("Ucetni/Denik.qr2"))), "sestava");
    // Each company comes back with its shared folders in one file, whichever way it kept them.
    for (const auto &firma : firmy) {
        SCOPED_TRACE(firma->Oznaceni.toStdString());
        EXPECT_TRUE(QFileInfo::exists(JoinPath(firma->GetDataDir(), TDatabase::CompanyFileName())));
        EXPECT_FALSE(
            QFileInfo::exists(JoinPath(firma->GetDataDir(), QStringLiteral("LDATA/S/") + TDatabase::fileName())));
    }
    // No staging or old copy stays beside the company folders.
    EXPECT_EQ(QDir(GetLocalDataDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({QStringLiteral("Alfa"), QStringLiteral("Beta")}));
}

TEST_F(BackupRestore, ArchiveHoldsDescriptorsAndNoLockFiles)
{
    ASSERT_TRUE(backup(archive(), everything()));
    TBackupArchive opened(archive(), extractDir());
    const QStringList names = TZipReader(archive()).Names();
    EXPECT_TRUE(names.contains(QStringLiteral("obsah.ini")));
    EXPECT_TRUE(names.contains(QStringLiteral("firma%1.ini").arg(firmy[0]->Id())));
    EXPECT_TRUE(names.contains(QStringLiteral("data/alfa/ldata/s/tables.sqlite")));
    // A company kept in the company file is stored folder by folder all the same.
    EXPECT_TRUE(names.contains(QStringLiteral("net/data/beta/ldata/s/tables.sqlite")));
    EXPECT_TRUE(names.contains(QStringLiteral("net/data/beta/cdata/s/tables.sqlite")));
    EXPECT_TRUE(names.contains(QStringLiteral("dataprg/gdata/l/GOBCE.DB")));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(name.endsWith(QLatin1String("tables.locks")));
        EXPECT_FALSE(name.endsWith(QLatin1String("tables.sessions")));
        EXPECT_FALSE(name.endsWith(QLatin1String("-wal")));
    }
    EXPECT_TRUE(opened.Comment().contains(QStringLiteral("\r\n- Alfa\r\n- Beta")));
    const auto restored = opened.TakeItems();
    ASSERT_EQ(restored.size(), 7u);
    EXPECT_EQ(restored[0]->Caption, QStringLiteral("Alfa"));
    EXPECT_EQ(restored[0]->ZipSharedDir, QStringLiteral("data/alfa/"));
    EXPECT_EQ(restored[1]->ZipSharedDir, QStringLiteral("net/data/beta/"));
    EXPECT_EQ(restored[2]->Kind, BackupKind::Nastaveni);
    EXPECT_EQ(restored[6]->Kind, BackupKind::Uzivatele);
}

TEST_F(BackupRestore, FailedArchiveKeepsThePreviousOne)
{
    if (TestServer::Active())
        GTEST_SKIP() << "a damaged local file";
    WriteText(archive(), "předchozí záloha");
    messages->Answer(IDYES);
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    // A company whose ledger folder cannot be copied: the archive fails half way.
    TArchivaceItem *item = firmaItem(alfa);
    QFile::remove(JoinPath(alfa.GetDataDir(), QStringLiteral("LDATA/S/tables.sqlite")));
    WriteText(JoinPath(alfa.GetDataDir(), QStringLiteral("LDATA/S/tables.sqlite")), "není databáze");
    EXPECT_THROW(backup(archive(), {item}), Exception);
    EXPECT_EQ(ReadText(archive()), "předchozí záloha");
    EXPECT_FALSE(QFileInfo::exists(archive() + QStringLiteral(".tmp")));
}

TEST_F(BackupRestore, DamagedArchiveLeavesTheDataUntouched)
{
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    ASSERT_TRUE(backup(archive(), {firmaItem(alfa)}));
    const auto before = dumpAll();

    const struct
    {
        const char *Name;
        std::function<void(QByteArray &)> Damage;
    } rows[] = {
        {"Truncated", [](QByteArray &bytes) { bytes.truncate(bytes.size() / 2); }},
        {"FlippedInTheMiddle",
         [](QByteArray &bytes) { bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 0x5a); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        QByteArray bytes = ReadText(archive());
        row.Damage(bytes);
        const QString damaged = root.filePath(QStringLiteral("poskozena.zip"));
        WriteText(damaged, bytes);
        EXPECT_THROW(restoreFirstCompany(damaged), Exception);
        EXPECT_EQ(dumpAll(), before);
        EXPECT_EQ(QDir(GetLocalDataDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("Alfa")});
    }
}

TEST_F(BackupRestore, UnsafeArchivesAreRefused)
{
    const auto before = dumpAll();
    const struct
    {
        const char *Name;
        const char *Entry;
        const char *Obsah;
        const char *Firma;
    } rows[] = {
        {"ClimbingEntry", "../uteceny.txt", "[Verze]\nMajor=0\n", ""},
        {"AbsoluteEntry", "/tmp/uteceny.txt", "[Verze]\nMajor=0\n", ""},
        {"ClimbingFolderName", "data/x/ldata/l/tables.sqlite", "[Firmy]\n0=7\n",
         "[7]\nOznaceni=X\nAdresar=../../venku\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        const QString staging = root.filePath(QStringLiteral("ruzne"));
        WriteText(JoinPath(staging, QStringLiteral("obsah.ini")), row.Obsah);
        WriteText(JoinPath(staging, QStringLiteral("firma7.ini")), row.Firma);
        WriteText(JoinPath(staging, QStringLiteral("x")), "x");
        const QString file = root.filePath(QStringLiteral("zla.zip"));
        {
            TZipWriter zip(file);
            zip.Add(JoinPath(staging, QStringLiteral("obsah.ini")), QStringLiteral("obsah.ini"), 6);
            zip.Add(JoinPath(staging, QStringLiteral("firma7.ini")), QStringLiteral("firma7.ini"), 6);
            zip.Add(JoinPath(staging, QStringLiteral("x")), QString::fromUtf8(row.Entry), 6);
            ASSERT_TRUE(zip.Close({}));
        }
        EXPECT_THROW(TBackupArchive(file, extractDir()), EBackupArchive);
        EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("uteceny.txt"))));
        EXPECT_FALSE(QFileInfo::exists(QDir(root.path()).filePath(QStringLiteral("../uteceny.txt"))));
    }
    EXPECT_EQ(dumpAll(), before);
}

// A file of zeros, which packs to almost nothing.
void WriteZeros(const QString &file, qint64 size)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QByteArray block(1 << 20, '\0');
    for (qint64 left = size; left > 0; left -= block.size())
        out.write(block.constData(), qMin<qint64>(left, block.size()));
}

// Sets the size an entry declares it unpacks to, in its local header and in the central directory.
void DeclareSize(const QString &archive, const QByteArray &entry, quint32 size)
{
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const auto put = [&bytes](qsizetype at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xff);
    };
    const auto get16 = [&bytes](qsizetype at) { return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8; };
    int patched = 0;
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        if (bytes.mid(at + 46, get16(at + 28)) != entry)
            continue;
        put(at + 24, size);
        qsizetype local = 0;
        for (int i = 0; i < 4; ++i)
            local |= qsizetype(quint8(bytes[at + 42 + i])) << (8 * i);
        put(local + 22, size);
        ++patched;
    }
    ASSERT_EQ(patched, 1);
    f.seek(0);
    f.write(bytes);
}

// An archive that unpacks to far more than a backup of its size can is refused before anything is
// unpacked, with nothing left behind; one below the limit opens.
TEST_F(BackupRestore, ArchivesThatUnpackToMuchMoreThanTheyHoldAreRefused)
{
    const QString staging = root.filePath(QStringLiteral("bomba"));
    WriteText(JoinPath(staging, QStringLiteral("obsah.ini")), "[Verze]\nMajor=0\n");
    WriteZeros(JoinPath(staging, QStringLiteral("velky")), qint64(96) << 20);
    WriteZeros(JoinPath(staging, QStringLiteral("maly")), qint64(2) << 20);
    WriteZeros(JoinPath(staging, QStringLiteral("pod-limitem")), qint64(32) << 20);
    const struct
    {
        const char *Name;
        QStringList Files;   // each added as an entry of its own
        const char *Refusal; // the beginning of the message; empty when the archive opens
    } rows[] = {
        {"OneEntry", {QStringLiteral("velky")}, "by se rozbalila na 96 MB"},
        {"ManySmallEntries", QStringList(48, QStringLiteral("maly")), "by se rozbalila na 96 MB"},
        {"BelowTheLimit", {QStringLiteral("pod-limitem")}, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        const QString file = root.filePath(QStringLiteral("bomba.zip"));
        {
            TZipWriter zip(file);
            zip.Add(JoinPath(staging, QStringLiteral("obsah.ini")), QStringLiteral("obsah.ini"), 6);
            for (int i = 0; i < row.Files.size(); ++i)
                zip.Add(JoinPath(staging, row.Files.at(i)), QStringLiteral("data/x/ldata/l/%1.sqlite").arg(i), 9);
            ASSERT_TRUE(zip.Close({}));
        }
        QDir(extractDir()).removeRecursively();
        if (QString::fromUtf8(row.Refusal).isEmpty()) {
            EXPECT_NO_THROW(TBackupArchive(file, extractDir()));
            continue;
        }
        try {
            TBackupArchive opened(file, extractDir());
            ADD_FAILURE() << "opened";
        } catch (const EBackupArchive &e) {
            EXPECT_NE(e.Message().indexOf(QString::fromUtf8(row.Refusal)), -1) << e.Message().toStdString();
        }
        EXPECT_EQ(QDir(extractDir()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }
}

// A restore that needs more room than the disk has is refused before anything is unpacked.
TEST_F(BackupRestore, TooLittleRoomOnTheDiskIsRefused)
{
    const QString folder = root.filePath(QStringLiteral("prace/obnova"));
    EXPECT_NO_THROW(CheckRoomToUnpack(qint64(1) << 20, folder));
    try {
        CheckRoomToUnpack(qint64(1) << 60, folder);
        ADD_FAILURE() << "accepted";
    } catch (const EBackupArchive &e) {
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Na disku se složkou %1 je volných ").arg(QDir::toNativeSeparators(folder))))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// An entry that unpacks to more than it declares is cut off where it goes beyond, and nothing of it
// stays.
TEST_F(BackupRestore, AnEntryLongerThanItDeclaresIsRefused)
{
    const QString staging = root.filePath(QStringLiteral("bomba"));
    WriteZeros(JoinPath(staging, QStringLiteral("obsah.ini")), qint64(16) << 20);
    const QString file = root.filePath(QStringLiteral("bomba.zip"));
    {
        TZipWriter zip(file);
        zip.Add(JoinPath(staging, QStringLiteral("obsah.ini")), QStringLiteral("obsah.ini"), 9);
        ASSERT_TRUE(zip.Close({}));
    }
    DeclareSize(file, "obsah.ini", 1000);
    QDir(extractDir()).removeRecursively();
    try {
        TBackupArchive opened(file, extractDir());
        ADD_FAILURE() << "opened";
    } catch (const EBackupArchive &e) {
        EXPECT_NE(e.Message().indexOf(QStringLiteral("se rozbaluje na víc, než sama uvádí (1000 bajtů)")), -1)
            << e.Message().toStdString();
    }
    EXPECT_EQ(QDir(extractDir()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}


// A company whose folder the backup gives wrongly is named in the refusal: by its designation, or by its
// number in the backup when the descriptor has none.
TEST_F(BackupRestore, AnInvalidFolderNamesItsCompany)
{
    const struct
    {
        const char *Name;
        const char *Firma;
        const char *Message;
    } rows[] = {
        {"Designated", "[7]\nOznaceni=Alfa s.r.o.\nAdresar=../venku\n",
         "u Alfa s.r.o. neplatnou složku dat \"../venku\""},
        {"WithoutDesignation", "[7]\nAdresar=\n", "u firmy č. 7 neplatnou složku dat \"\""},
        {"WithoutDescriptorValues", "", "u firmy č. 7 neplatnou složku dat \"\""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        const QString staging = root.filePath(QStringLiteral("ruzne"));
        WriteText(JoinPath(staging, QStringLiteral("obsah.ini")), "[Firmy]\n0=7\n");
        WriteText(JoinPath(staging, QStringLiteral("firma7.ini")), row.Firma);
        const QString file = root.filePath(QStringLiteral("zla.zip"));
        {
            TZipWriter zip(file);
            zip.Add(JoinPath(staging, QStringLiteral("obsah.ini")), QStringLiteral("obsah.ini"), 6);
            zip.Add(JoinPath(staging, QStringLiteral("firma7.ini")), QStringLiteral("firma7.ini"), 6);
            ASSERT_TRUE(zip.Close({}));
        }
        try {
            TBackupArchive archive(file, extractDir());
            ADD_FAILURE() << "the backup was taken";
        } catch (const EBackupArchive &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(row.Message))) << e.what();
        }
    }
}

TEST_F(BackupRestore, OtherVersionIsRefused)
{
    const QString staging = root.filePath(QStringLiteral("ruzne"));
    const struct
    {
        const char *Name;
        int MajorDelta;
        int MinorDelta;
        int ReleaseDelta;
        bool Accepted;
    } rows[] = {
        {"SameVersion", 0, 0, 0, true},
        {"OtherRelease", 0, 0, 2, true},
        {"OtherMinor", 0, 1, 0, false},
        {"OtherMajor", -1, 0, 0, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        WriteText(JoinPath(staging, QStringLiteral("obsah.ini")),
                  QStringLiteral("[Verze]\nMajor=%1\nMinor=%2\nRelease=%3\nVcetneIndexu=1\n")
                      .arg(param->GetVersionMajor() + row.MajorDelta)
                      .arg(param->GetVersionMinor() + row.MinorDelta)
                      .arg(param->GetVersionRelease() + row.ReleaseDelta)
                      .toUtf8());
        const QString file = root.filePath(QStringLiteral("verze.zip"));
        {
            TZipWriter zip(file);
            zip.Add(JoinPath(staging, QStringLiteral("obsah.ini")), QStringLiteral("obsah.ini"), 6);
            ASSERT_TRUE(zip.Close({}));
        }
        TBackupArchive opened(file, extractDir());
        EXPECT_EQ(opened.VersionOk(param->GetMajorMinorVersion()), row.Accepted);
    }
}

TEST_F(BackupRestore, BlocksAreJoinedAgain)
{
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    const auto before = dumpAll();
    TBackupOptions options;
    options.PackLevel = 0;
    options.VcetneIndexu = true;
    options.Blocks = true;
    options.FirstBlock = 4 * 1024;
    options.NextBlock = 8 * 1024;
    ASSERT_TRUE(TBackupRun(options, {}).MakeArchive(archive(), {firmaItem(alfa)}));
    const QStringList further = FurtherBlocks(archive());
    ASSERT_GE(further.size(), 2);
    EXPECT_EQ(QFileInfo(archive()).size(), 4 * 1024);
    EXPECT_EQ(QFileInfo(further.first()).fileName(), QStringLiteral("1224vše.002"));
    EXPECT_EQ(ArchiveOfBlock(further.last()), archive());

    spoil();
    // Chosen by any of its blocks, the archive is read whole.
    restoreFirstCompany(further.last());
    EXPECT_EQ(dump(JoinPath(alfa.GetDataDir(), QStringLiteral("LDATA/S"))),
              before[QStringLiteral("DATA/Alfa/LDATA/S")]);
}

TEST_F(BackupRestore, WithoutIndexesTheTablesAreRebuilt)
{
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    const auto before = dump(JoinPath(alfa.GetDataDir(), QStringLiteral("LDATA/S")));
    ASSERT_TRUE(backup(archive(), {firmaItem(alfa)}, false));
    EXPECT_FALSE(TBackupArchive(archive(), extractDir()).IndexesIncluded());
    restoreFirstCompany(archive());
    EXPECT_EQ(dump(JoinPath(alfa.GetDataDir(), QStringLiteral("LDATA/S"))), before);
}

TEST_F(BackupRestore, AFailureHalfWayLeavesTheCompanyAsItWas)
{
    const struct
    {
        const char *Name;
        bool Sitova;
    } rows[] = {
        {"LocalData", false},
        {"SharedData", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        TBoFirma &firma = makeCompany(QString::fromLatin1(row.Name), row.Sitova);
        // Two shared folders hold a table of one name: the archive takes them, the company file cannot,
        // so the restore fails after the local folder and every shared folder are laid out.
        TDatabase(JoinPath(firma.GetDataDir(), QStringLiteral("CDATA/S")))
            .ExecSQL(QStringLiteral("CREATE TABLE LFIRMAUC (NazevUctu TEXT)"));
        const QString file = root.filePath(QStringLiteral("zalohy/%1.zip").arg(QString::fromLatin1(row.Name)));
        ASSERT_TRUE(backup(file, {firmaItem(firma)}));
        spoil();
        const auto before = dumpAll();
        try {
            restoreFirstCompany(file);
            ADD_FAILURE() << "the restore went through";
        } catch (const Exception &failure) {
            EXPECT_TRUE(failure.Message().contains(QStringLiteral("LFIRMAUC"), Qt::CaseInsensitive))
                << failure.Message().toStdString();
        }
        EXPECT_EQ(dumpAll(), before);
        // No staged folder stays beside the company's folders.
        for (const QString &base : {GetLocalDataDir(), GetSharedDataDir()})
            for (const QString &folder : companyFolders(base))
                EXPECT_FALSE(folder.startsWith(QLatin1Char('.'))) << folder.toStdString();
    }
}

TEST_F(BackupRestore, TablesTheArchiveLacksAreGone)
{
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    TBoFirma &beta = makeCompany(QStringLiteral("Beta"), true, true);
    ASSERT_TRUE(backup(archive(), {firmaItem(alfa), firmaItem(beta)}));
    const auto before = dumpAll();
    const struct
    {
        const char *Name;
        int Company;
        QString Folder; // where a table the archive lacks is added
    } rows[] = {
        {"TableInTheLedger", 0, alfa.GetDataDir() + QStringLiteral("/LDATA/S")},
        {"TableInTheCompanyFile", 1, beta.GetDataDir() + QStringLiteral("/LDATA/S")},
        {"FolderOfTheLocalPart", 0, alfa.GetLocalDataDir() + QStringLiteral("/ZDATA/L")},
        {"FolderOfTheSharedPart", 1, beta.GetDataDir() + QStringLiteral("/ZDATA/L")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        TDatabase(row.Folder).ExecSQL(QStringLiteral("CREATE TABLE ZNAVIC (Text TEXT)"));
        TDatabase(row.Folder).ExecSQL(QStringLiteral("INSERT INTO ZNAVIC VALUES ('stará data')"));
        restoreCompany(archive(), row.Company, row.Company == 1);
        EXPECT_EQ(dumpAll(), before);
        // Made again, the folder finds nothing of the old one.
        EXPECT_FALSE(TDatabase(row.Folder).TableExists(QStringLiteral("main"), QStringLiteral("ZNAVIC")));
    }
}

TEST_F(BackupRestore, MovedCompanyLeavesNoTablesAtItsOldPlace)
{
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    TBoFirma &beta = makeCompany(QStringLiteral("Beta"), true, true);
    ASSERT_TRUE(backup(archive(), {firmaItem(alfa), firmaItem(beta)}));
    const QString ledger = QStringLiteral("LDATA/S");
    const auto ledgerOf = [&](TBoFirma &firma) { return dump(JoinPath(firma.GetDataDir(), ledger)); };
    const struct
    {
        const char *Name;
        TBoFirma &Firma;
        int Index;
        bool Shared;
    } rows[] = {
        {"LocalBecomesShared", alfa, 0, true},
        {"SharedBecomesLocal", beta, 1, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        const auto saved = ledgerOf(row.Firma);
        const QString oldData = row.Firma.GetDataDir();
        restoreCompany(archive(), row.Index, row.Shared);
        auto list = loadFirmy();
        TBoFirma *moved = list->FindByOznaceni(row.Firma.Oznaceni);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->SitovaData, row.Shared);
        EXPECT_NE(moved->GetDataDir(), oldData);
        EXPECT_EQ(dump(JoinPath(moved->GetDataDir(), ledger)), saved);
        EXPECT_EQ(QFileInfo::exists(oldData), row.Shared); // a local company's folder keeps its local part
        EXPECT_EQ(sharedTablesLeftAt(oldData), QStringList());
    }
}

// An office's placement: the companies' shared data on a server, the station's local part in its files.
TEST_F(BackupRestore, SharedDataOnAServerLocalPartInFiles)
{
    TDatabase::SetServer(GetSharedDataDir(), TestServer::Shared());
    TDatabase::SetServer(GetLocalDataDir(), QString());
    const auto placedBack = qScopeGuard([] {
        TDatabase::SetServer(GetSharedDataDir(), QString());
        TDatabase::SetServer(GetLocalDataDir(), QString());
    });
    TBoFirma &beta = makeCompany(QStringLiteral("Beta"), true);
    ASSERT_FALSE(TDatabase::ServerOf(beta.GetDataDir()).isEmpty());
    ASSERT_TRUE(TDatabase::ServerOf(beta.GetLocalDataDir()).isEmpty());
    const QString documents = JoinPath(beta.GetDataDir(), QStringLiteral("CDATA/S"));
    const QString ledger = JoinPath(beta.GetDataDir(), QStringLiteral("LDATA/S"));
    // An archive that fails once its folders are laid out, and a sound one.
    const QString failing = root.filePath(QStringLiteral("zalohy/spatna.zip"));
    TDatabase(documents).ExecSQL(QStringLiteral("CREATE TABLE LFIRMAUC (NazevUctu TEXT)"));
    ASSERT_TRUE(backup(failing, {firmaItem(beta)}));
    TDatabase(documents).ExecSQL(QStringLiteral("DROP TABLE LFIRMAUC"));
    ASSERT_TRUE(backup(archive(), {firmaItem(beta)}));
    // The company's folders only: the program data are not restored here.
    const auto companyData = [this] {
        auto all = dumpAll();
        all.remove(QStringLiteral("GDATA/L"));
        all.remove(QStringLiteral("GDATA/S"));
        return all;
    };
    const auto saved = companyData();

    spoil();
    const auto spoilt = companyData();
    EXPECT_THROW(restoreCompany(failing, 0, true), Exception);
    EXPECT_EQ(companyData(), spoilt);

    TDatabase(ledger).ExecSQL(QStringLiteral("CREATE TABLE ZNAVIC (Text TEXT)"));
    restoreCompany(archive(), 0, true);
    EXPECT_EQ(companyData(), saved);
    EXPECT_FALSE(TDatabase(ledger).TableExists(QStringLiteral("main"), QStringLiteral("ZNAVIC")));

    // Moved to local data, the company leaves nothing on the server.
    restoreCompany(archive(), 0, false);
    EXPECT_EQ(dump(JoinPath(beta.GetLocalDataDir(), QStringLiteral("LDATA/S"))),
              saved[QStringLiteral("NET/DATA/Beta/LDATA/S")]);
    EXPECT_FALSE(QFileInfo::exists(beta.GetDataDir()));
    EXPECT_EQ(sharedTablesLeftAt(beta.GetDataDir()), QStringList());
}

TEST_F(BackupRestore, CompanyDecisions)
{
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    ASSERT_TRUE(backup(archive(), {firmaItem(alfa)}));
    const struct
    {
        const char *Name;
        bool ListRestored;
        bool NoAsk;
        int Answer; // 0: none asked
        QString NewOznaceni;
        bool Kept;
        bool Overwrite;
        bool AsNew;
    } rows[] = {
        {"ListRestoredOverwrites", true, false, 0, {}, true, true, false},
        {"NoAskOverwrites", false, true, 0, {}, true, true, false},
        {"YesOverwrites", false, false, IDYES, {}, true, true, false},
        {"NoMakesNew", false, false, IDNO, QStringLiteral("Alfa v2"), true, false, true},
        {"CancelSkips", false, false, IDCANCEL, {}, false, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        TBackupArchive opened(archive(), extractDir());
        auto restored = opened.TakeItems();
        TRestoreRun run(opened, root.filePath(QStringLiteral("prace")));
        auto list = loadFirmy();
        QList<TObnovaItem *> companies{restored[0].get()};
        if (row.Answer)
            messages->Answer(row.Answer);
        TRestoreQuestions questions;
        questions.AskNewOznaceni = [](TBoFirmy &firmy, QString &oznaceni) {
            oznaceni = firmy.MakeUniqueOznaceni(oznaceni);
            return true;
        };
        run.DecideFirmaActions(companies, *list, false, row.ListRestored, row.NoAsk, questions,
                               QStringLiteral("Obnova"));
        ASSERT_EQ(companies.size(), row.Kept ? 1 : 0);
        if (!row.Kept)
            continue;
        EXPECT_EQ(companies[0]->Overwrite, row.Overwrite);
        EXPECT_EQ(companies[0]->AsNewFirma, row.AsNew);
        if (row.AsNew) {
            EXPECT_EQ(companies[0]->NewOznaceni, row.NewOznaceni);
        }
    }
}

TEST_F(BackupRestore, UnknownCompanyBecomesNewWithAFreeFolder)
{
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    ASSERT_TRUE(backup(archive(), {firmaItem(alfa)}));
    TBackupArchive opened(archive(), extractDir());
    auto restored = opened.TakeItems();
    // Here the designation is unknown, but its folder is taken.
    restored[0]->Caption = QStringLiteral("Alfa z jiného počítače");
    TRestoreRun run(opened, root.filePath(QStringLiteral("prace")));
    auto list = loadFirmy();
    QList<TObnovaItem *> companies{restored[0].get()};
    run.DecideFirmaActions(companies, *list, false, false, false, {}, QStringLiteral("Obnova"));
    ASSERT_TRUE(companies[0]->AsNewFirma);
    run.RestoreFirma(*companies[0], *list);
    EXPECT_EQ(companies[0]->TargetAdresar, QStringLiteral("Alfa2"));
    EXPECT_EQ(dump(JoinPath(GetLocalDataDir(), QStringLiteral("Alfa2/LDATA/S"))),
              dump(JoinPath(alfa.GetDataDir(), QStringLiteral("LDATA/S"))));
    auto reloaded = loadFirmy();
    ASSERT_NE(reloaded->FindByOznaceni(QStringLiteral("Alfa z jiného počítače")), nullptr);
}

TEST_F(BackupRestore, SeparateFilesGiveOneArchivePerCompanyAndOneForProgramData)
{
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    TBoFirma &beta = makeCompany(QStringLiteral("Beta"), false);
    TBackupOptions options;
    options.SeparateFiles = true;
    options.VcetneIndexu = true;
    TBackupRun run(options, {});
    const QString folder = root.filePath(QStringLiteral("zalohy"));
    const TBackupResult result = run.Run({firmaItem(alfa), firmaItem(beta), kindItem(BackupKind::Nastaveni)}, 3, true,
                                         JoinPath(folder, SeparateFilesPattern(QDate::currentDate())));
    EXPECT_TRUE(result.Success);
    EXPECT_EQ(result.Planned, 3);
    EXPECT_EQ(result.Written, 3);
    const QDate today = QDate::currentDate();
    for (const QString &label :
         {QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("dp uživatelská nastavení")})
        EXPECT_TRUE(QFileInfo::exists(JoinPath(folder, BackupFileName(today, label)))) << label.toStdString();
    EXPECT_TRUE(firmaItem(alfa)->KdyZaloha.isValid());
}

TEST_F(BackupRestore, MissingCompanyDataStopsTheWholeRun)
{
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    QDir(alfa.GetDataDir()).removeRecursively();
    TBackupRun run(TBackupOptions{}, {});
    const TBackupResult result = run.Run({firmaItem(alfa)}, 1, false, archive());
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Data Alfa nebyla nalezena.\nZáloha nebyla vytvořena."));
    EXPECT_FALSE(QFileInfo::exists(archive()));
}

TEST_F(BackupRestore, StopDuringPreparationWritesNothing)
{
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    int steps = 0;
    TBackupRun run(TBackupOptions{}, [&](const QString &, int, int) { return ++steps < 4; });
    const TBackupResult result = run.Run({firmaItem(alfa)}, 1, false, archive());
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Uživatel přerušil zálohování.\nZáloha nebyla vytvořena."));
    EXPECT_FALSE(QFileInfo::exists(archive()));
    EXPECT_FALSE(QFileInfo::exists(archive() + QStringLiteral(".tmp")));
}

} // namespace

namespace {

// The station's and the shared configuration follow the version, the companies before the program kinds.
TEST_F(BackupRestore, DescriptorAsWritten)
{
    TBoFirma &alfa = makeCompany(QStringLiteral("Alfa"), false);
    param->SaveCfg();
    ASSERT_TRUE(
        backup(archive(), {firmaItem(alfa), kindItem(BackupKind::Nastaveni), kindItem(BackupKind::Sestavy)}, false));
    TZipReader(archive()).Extract(QStringLiteral("obsah.ini"), root.filePath(QStringLiteral("obsah.ini")));
    QString golden =
        QString::fromUtf8(ReadText(SourceTreePath(QStringLiteral("tests/data/backup/golden/obsah.ini"))));
    ASSERT_FALSE(golden.isEmpty());
    golden.replace(QStringLiteral("{MAJOR}"), QString::number(param->GetVersionMajor()))
        .replace(QStringLiteral("{MINOR}"), QString::number(param->GetVersionMinor()))
        .replace(QStringLiteral("{RELEASE}"), QString::number(param->GetVersionRelease()))
        .replace(QStringLiteral("{FIRMA}"), QString::number(alfa.Id()))
        .replace(QStringLiteral("{NET}"), ToRootRelativePath(param->GetNetFileDir())); // as the station keeps it
    EXPECT_EQ(QString::fromUtf8(ReadText(root.filePath(QStringLiteral("obsah.ini")))), golden);
}

} // namespace
