#include "tests/data/update/UpdateFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

UpdateFixture::UpdateFixture()
    : m_source(m_dir.filePath(QStringLiteral("src")))
    , m_publicKey(m_source.PublicKey())
{
    QDir().mkpath(ProgramDir());
}

void UpdateFixture::WriteSource(const QString &relPath, const QByteArray &content)
{
    m_source.Write(relPath, content);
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
    m_source.Sign(secretKey);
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
