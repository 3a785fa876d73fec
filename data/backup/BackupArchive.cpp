#include "data/backup/BackupArchive.h"

#include "data/ProgramFolders.h"
#include "data/backup/ArchiveBlocks.h"
#include "data/backup/BackupKinds.h"
#include "data/backup/ShownPath.h"
#include "data/company/FirmaAdresar.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/DatabaseSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const char *const CompanySubfolders[] = {"LDATA/L", "LDATA/S",        "CDATA/S", "KDATA/S", "JDATA/S",
                                         "SDATA/S", "SDATA/PICTURES", "MDATA/S", "Vzory"};

QString FolderOf(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.left(slash + 1);
}

QString FileOf(const QString &name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

bool Matches(const QString &fileName, const QString &mask)
{
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

bool StartsWith(const QString &text, const QString &start)
{
    return text.startsWith(start, Qt::CaseInsensitive);
}

bool EndsWith(const QString &text, const QString &end)
{
    return text.endsWith(end, Qt::CaseInsensitive);
}

// The stored name of an existing folder or file below base, matched without case one step at a time;
// a step that does not exist keeps its stored spelling.
QString RealPathBelow(const QString &base, const QString &relative)
{
    QString current = base;
    QStringList real;
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QString found = part;
        const QStringList names = QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString &name : names)
            if (name.compare(part, Qt::CaseInsensitive) == 0) {
                found = name;
                break;
            }
        real << found;
        current = JoinPath(current, found);
    }
    return real.join(QLatin1Char('/'));
}

} // namespace

QString RealCompanySubfolder(const QString &stored)
{
    QString folder = stored;
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (folder.isEmpty())
        return {};
    for (const char *known : CompanySubfolders)
        if (folder.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(known) + QLatin1Char('/');
    return folder + QLatin1Char('/');
}

TBackupArchive::TBackupArchive(const QString &file, const QString &extractDir)
    : m_file(ArchiveOfBlock(file))
{
    QDir().mkpath(extractDir);
    QStringList written;
    try {
        QString readable = m_file;
        if (!FurtherBlocks(m_file).isEmpty()) {
            readable = JoinPath(extractDir, QStringLiteral("spojene-bloky.zip"));
            written << readable;
            JoinBlocks(m_file, readable);
        }
        m_zip = std::make_unique<TZipReader>(readable);
        if (!m_zip->Names().contains(QStringLiteral("obsah.ini")))
            throw EBackupArchive(QStringLiteral("Soubor %1 není záloha dat programu.").arg(ShownPath(m_file)));
        for (const QString &name : m_zip->Names())
            if (!name.contains(QLatin1Char('/')) &&
                (name == QLatin1String("obsah.ini") || Matches(name, QStringLiteral("firma*.ini")))) {
                written << JoinPath(extractDir, name);
                m_zip->Extract(name, written.last());
            }
        readObsah(extractDir);
    } catch (...) {
        m_zip.reset();
        for (const QString &file : std::as_const(written))
            QFile::remove(file);
        throw;
    }
}

qint64 TBackupArchive::UnpackedSize(const QList<TPlacedEntry> &entries) const
{
    qint64 size = 0;
    for (const TPlacedEntry &entry : entries)
        size += m_zip->Size(entry.Name);
    return size;
}

void TBackupArchive::readObsah(const QString &extractDir)
{
    const TExIniFile obsah(JoinPath(extractDir, QStringLiteral("obsah.ini")));
    m_version = obsah.ReadString(QStringLiteral("Verze"), QStringLiteral("Major"), QString()) + QLatin1Char('.') +
                obsah.ReadString(QStringLiteral("Verze"), QStringLiteral("Minor"), QString());
    m_indexes = obsah.ReadInteger(QStringLiteral("Verze"), QStringLiteral("VcetneIndexu"), 0) != 0;
    m_idStanice = obsah.ReadString(QStringLiteral("DataConnect"), QStringLiteral("IdStanice"), QString());

    const int count = int(obsah.ReadSection(QStringLiteral("Firmy")).size());
    for (int i = 0; i < count; ++i) {
        const int id = obsah.ReadInteger(QStringLiteral("Firmy"), QString::number(i), 0);
        const QString descriptor = JoinPath(extractDir, QStringLiteral("firma%1.ini").arg(id));
        const TExIniFile firma(descriptor);
        const QString section = QString::number(id);
        auto item = std::make_unique<TObnovaItem>(firma.ReadString(section, QStringLiteral("Oznaceni"), QString()));
        item->Id = id;
        item->Adresar = firma.ReadString(section, QStringLiteral("Adresar"), QString());
        if (!IsValidFirmaAdresar(item->Adresar)) {
            // A descriptor without a designation still names its company by its number in the backup.
            const QString company =
                item->Caption.trimmed().isEmpty() ? QStringLiteral("firmy č. %1").arg(id) : item->Caption;
            throw EBackupArchive(QStringLiteral("Záloha %1 uvádí u %2 neplatnou složku dat \"%3\", nelze ji obnovit.")
                                     .arg(ShownPath(m_file), company, item->Adresar));
        }
        item->ZipLocalDir = QStringLiteral("data/") + item->Adresar.toLower() + QLatin1Char('/');
        item->ZipSharedDir = findSharedDir(item->Adresar);
        item->DescriptorFile = descriptor;
        m_items.push_back(std::move(item));
    }

    QList<int> present;
    for (const QString &line : obsah.ReadSectionValues(QStringLiteral("Program"))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        bool ok = false;
        const int kind = line.mid(eq + 1).trimmed().toInt(&ok);
        if (ok && IsBackupKind(kind))
            present << kind;
    }
    for (int kind : BackupKindsInDialogOrder)
        if (present.contains(kind)) {
            auto item = std::make_unique<TObnovaItem>(BackupKindCaption(kind));
            item->Kind = kind;
            m_items.push_back(std::move(item));
        }
}

QString TBackupArchive::findSharedDir(const QString &adresar) const
{
    const QString tail = adresar + QStringLiteral("/LDATA/S/");
    for (const QString &name : m_zip->Names())
        if (FileOf(name).compare(FolderDatabaseFileName(), Qt::CaseInsensitive) == 0 &&
            EndsWith(FolderOf(name), tail)) {
            const QString folder = FolderOf(name);
            return folder.left(folder.size() - int(QStringLiteral("LDATA/S/").size()));
        }
    return tail.toUpper();
}

std::vector<std::unique_ptr<TObnovaItem>> TBackupArchive::TakeItems()
{
    return std::move(m_items);
}

QList<TBackupArchive::TPlacedEntry> TBackupArchive::LocalEntries(const TObnovaItem &item) const
{
    QList<TPlacedEntry> entries;
    for (const QString &name : m_zip->Names()) {
        const QString folder = FolderOf(name);
        if (StartsWith(folder, item.ZipLocalDir) && EndsWith(folder, QStringLiteral("/L/")))
            entries << TPlacedEntry{name, RealCompanySubfolder(folder.mid(item.ZipLocalDir.size())) + FileOf(name)};
    }
    return entries;
}

QList<TBackupArchive::TPlacedEntry> TBackupArchive::SharedEntries(const TObnovaItem &item) const
{
    QList<TPlacedEntry> entries;
    const QString part = item.ZipSharedDir;
    for (const QString &name : m_zip->Names()) {
        const QString folder = FolderOf(name);
        if (!StartsWith(folder, part))
            continue;
        if (folder.compare(part, Qt::CaseInsensitive) == 0 || EndsWith(folder, QStringLiteral("/S/")) ||
            EndsWith(folder, QStringLiteral("/VZORY/")) || EndsWith(folder, QStringLiteral("/PICTURES/")))
            entries << TPlacedEntry{name, RealCompanySubfolder(folder.mid(part.size())) + FileOf(name)};
    }
    return entries;
}

QList<TBackupArchive::TPlacedEntry> TBackupArchive::KindEntries(int kind) const
{
    QList<TPlacedEntry> entries;
    for (const QString &name : m_zip->Names()) {
        const QString folder = FolderOf(name);
        const QString file = FileOf(name);
        const QString suffix = QFileInfo(file).suffix().toUpper();
        switch (kind) {
        case BackupKind::Nastaveni:
            if (Matches(file, QStringLiteral("Tovrel*.ini")))
                entries << TPlacedEntry{name, file};
            break;
        case BackupKind::Sestavy:
            if (StartsWith(folder, QStringLiteral("SESTAVY/")) &&
                (suffix == QLatin1String("TXT") || suffix == QLatin1String("QR2") || suffix == QLatin1String("QRO")))
                entries << TPlacedEntry{name, RealPathBelow(GetProgramRootDir(), folder) + QLatin1Char('/') + file};
            break;
        case BackupKind::Pohledy:
            if (Matches(file, QStringLiteral("GZWP*.*")))
                entries << TPlacedEntry{name, file};
            else if (EndsWith(folder, QStringLiteral("FILTRY/")) && suffix == QLatin1String("TXT"))
                entries << TPlacedEntry{name, QStringLiteral("Filtry/") + file};
            break;
        case BackupKind::Seznamy:
        case BackupKind::Uzivatele:
            for (const TBackupTable &table : BackupKindTables(kind))
                if (Matches(file, QString::fromLatin1(table.Name) + QStringLiteral(".*")))
                    entries << TPlacedEntry{name, file};
            break;
        default:
            break;
        }
    }
    return entries;
}
