#include "tests/data/update/UpdateFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

UpdateFixture::UpdateFixture()
{
    EXPECT_GE(sodium_init(), 0);
    m_secretKey = NewSecretKey(&m_publicKey);
    QDir().mkpath(SourceDir());
    QDir().mkpath(ProgramDir());
}

QByteArray UpdateFixture::NewSecretKey(QString *publicKey) const
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    if (publicKey)
        *publicKey = QString::fromLatin1(QByteArray(reinterpret_cast<char *>(pk), sizeof pk).toBase64());
    return QByteArray(reinterpret_cast<char *>(sk), sizeof sk);
}

void UpdateFixture::WriteSource(const QString &relPath, const QByteArray &content)
{
    const QString path = QDir(SourceDir()).filePath(relPath);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray UpdateFixture::ReadProgramFile(const QString &relPath) const
{
    QFile f(QDir(ProgramDir()).filePath(relPath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool UpdateFixture::ProgramFileExists(const QString &relPath) const
{
    return QFileInfo::exists(QDir(ProgramDir()).filePath(relPath));
}

void UpdateFixture::Sign(const QByteArray &secretKey)
{
    const QByteArray key = secretKey.isEmpty() ? m_secretKey : secretKey;
    QByteArray manifest;
    QDirIterator it(SourceDir(), QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(QDir(SourceDir()).relativeFilePath(it.next()));
    files.sort();
    for (const QString &rel : files) {
        if (rel.startsWith(QStringLiteral("manifest.")))
            continue;
        QFile f(QDir(SourceDir()).filePath(rel));
        f.open(QIODevice::ReadOnly);
        manifest += QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex() + "  " + rel.toUtf8() + '\n';
    }
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(manifest.constData()),
                         quint64(manifest.size()), reinterpret_cast<const unsigned char *>(key.constData()));
    WriteSource(TUpdateManifest::ManifestName, manifest);
    WriteSource(TUpdateManifest::SignatureName, QByteArray(reinterpret_cast<char *>(sig), sizeof sig).toBase64());
}

ListRow UpdateFixture::Def(const QString &defId, int verze, int verzeRep, const QString &group, const QDate &od,
                           const QDate &doDate)
{
    using namespace DefsCol;
    ListRow row(DefsColumns().size());
    row[DefID] = defId;
    row[Verze] = verze;
    row[VerzeRep] = verzeRep;
    row[Skupina] = group;
    row[Nazev] = QString(QStringLiteral("Formulář ") + defId);
    row[PlatnostOd] = od;
    if (doDate.isValid())
        row[PlatnostDo] = doDate;
    row[Velikost] = 10;
    row[VelikostReport] = 20;
    row[VelikostReportVariants] = 5;
    row[BezTisku] = false;
    return row;
}

ListRow UpdateFixture::List(int id, const QString &seznam, int version)
{
    using namespace ListsCol;
    ListRow row(ListsColumns().size());
    row[ID] = id;
    row[Seznam] = seznam;
    row[Caption] = QString(QStringLiteral("Seznam ") + seznam);
    row[PlatiOd] = QDate(2006, 1, 1);
    row[Version] = version;
    row[Size] = 7;
    return row;
}

void UpdateFixture::WriteDefs(const QList<ListRow> &rows)
{
    WriteSource(QStringLiteral("2006/Defs/defs.fdl"), WriteListText(rows, DefsColumns()));
}

void UpdateFixture::WriteLists(const QList<ListRow> &rows)
{
    WriteSource(QStringLiteral("2006/Lists/lists.fal"), WriteListText(rows, ListsColumns()));
}

void UpdateFixture::WriteLocalDefs(const QList<ListRow> &rows)
{
    QDir().mkpath(QDir(ProgramDir()).filePath(QStringLiteral("Forms/DataPrg/Defs")));
    TListTable table(DefsColumns());
    table.Rows = rows;
    table.SaveToFile(QDir(ProgramDir()).filePath(QStringLiteral("Forms/DataPrg/Defs/defs.fdl")));
}

TListTable UpdateFixture::LocalDefsFile() const
{
    TListTable table(DefsColumns());
    const QString file = QDir(ProgramDir()).filePath(QStringLiteral("Forms/DataPrg/Defs/defs.fdl"));
    if (QFileInfo::exists(file))
        table.LoadFromFile(file);
    return table;
}

TListTable UpdateFixture::LocalListsFile() const
{
    TListTable table(ListsColumns());
    const QString file = QDir(ProgramDir()).filePath(QStringLiteral("Forms/DataPrg/Lists/lists.fal"));
    if (QFileInfo::exists(file))
        table.LoadFromFile(file);
    return table;
}

void UpdateFixture::WriteStandardSource()
{
    ListRow c = Def(QStringLiteral("C"), 1, 0, QStringLiteral("Mzdy"));
    c[DefsCol::BezTisku] = true;
    WriteDefs({Def(QStringLiteral("A"), 1, 1, QStringLiteral("Daně")), c});
    WriteSource(QStringLiteral("2006/Defs/A.fde"), "definice A");
    WriteSource(QStringLiteral("2006/Defs/A.fdr"), "sestava A");
    WriteSource(QStringLiteral("2006/Defs/C.fde"), "definice C");
    WriteLists({List(5, QStringLiteral("KURZY"), 2)});
    WriteSource(QStringLiteral("2006/Lists/KURZY_2.fab"), "kurzy");
    WriteSource(QStringLiteral("2006/Lists/KURZY_2.fav"), "pohled");
    WriteSource(QStringLiteral("2006/Lists/lists.fab"), "rejstřík");
    WriteSource(QStringLiteral("aktualizace_tovrel2006.txt"), "Novinky");
    Sign();
}

std::unique_ptr<TUpdater> UpdateFixture::NewUpdater()
{
    auto updater = std::make_unique<TUpdater>(TUpdateFolders(ProgramDir()), m_report);
    updater->PublicKey = m_publicKey;
    updater->Year = 2006;
    return updater;
}
