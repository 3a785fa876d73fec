#include "lib/util/FileNames.h"

#include "lib/util/UniqueIniFile.h"
#include "platform/sys/Exception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

// The characters a file name cannot hold; the position of each is its escape code.
const QString kInvalidFileChars = QStringLiteral("/\\:*?\"<>[]|'");
// The same without the folder separators and the drive colon, so that a whole path passes the test.
const QString kInvalidNameChars = QStringLiteral("*?\"<>[]|'");

// A control character (NUL, a line break, a tab) or a Unicode line or paragraph separator: a name holding
// one cuts a list of names kept one a line, or a path handed to the system.
bool IsControlOrBreak(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

QString Normalised(const QString &path)
{
    return TUniqueIniFile::ExpandLongPathName(QDir::cleanPath(QFileInfo(AddBackslash(path)).absoluteFilePath()));
}

} // namespace

QString AddBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

bool IsFullPath(const QString &path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

bool IsSamePath(const QString &a, const QString &b)
{
    return Normalised(a).compare(Normalised(b), Qt::CaseInsensitive) == 0;
}

bool IsSubPath(const QString &path, const QString &base)
{
    const QString rel = QDir(Normalised(base)).relativeFilePath(Normalised(path));
    return !rel.isEmpty() && rel != QLatin1String(".") && !rel.startsWith(QLatin1String("..")) &&
           !QDir::isAbsolutePath(rel);
}

bool IsExistingDir(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString GetProgramFolder()
{
    return AddBackslash(QCoreApplication::applicationDirPath());
}

QString GetTempDirectory()
{
    return QDir::tempPath();
}

qint64 GetDiskFreeMB(const QString &path)
{
    QStorageInfo storage(QFileInfo(path).absoluteFilePath());
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return qRound64(double(storage.bytesAvailable()) / 1048576.0);
}

bool IsRemoteDrive(const QString &path)
{
    static const QStringList remote{"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p"};
    const QStorageInfo storage(QFileInfo(path).absoluteFilePath());
    return storage.isValid() && remote.contains(QString::fromLatin1(storage.fileSystemType()), Qt::CaseInsensitive);
}

QString PathInsideFolder(const QString &folder, const QString &relativePath)
{
    QString rel = relativePath;
    rel.replace(u'\\', u'/');
    if (rel.isEmpty() || QDir::isAbsolutePath(rel) || (rel.size() > 1 && rel.at(1) == u':'))
        return {};
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString full = QDir::cleanPath(base + u'/' + rel);
    if (!full.startsWith(base + u'/'))
        return {};
    return full;
}

QString FindPathIgnoringCase(const QString &folder, const QString &relativePath)
{
    if (PathInsideFolder(folder, relativePath).isEmpty())
        return {};
    QString found = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString rel = relativePath;
    rel.replace(u'\\', u'/');
    for (const QString &part : rel.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        const QDir dir(found);
        if (dir.exists(part)) {
            found = dir.filePath(part);
            continue;
        }
        QString match;
        for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        if (match.isEmpty())
            return {};
        found = dir.filePath(match);
    }
    return found;
}

QString ExtractFileBaseName(const QString &path)
{
    return StripExtension(QFileInfo(path).fileName());
}

QString StripExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

bool HasAnyCharOf(const QString &chars, const QString &s)
{
    for (QChar c : s)
        if (chars.contains(c))
            return true;
    return false;
}

bool IsValidFileName(const QString &s)
{
    return !s.isEmpty() && !HasAnyCharOf(kInvalidNameChars, s) && std::none_of(s.begin(), s.end(), IsControlOrBreak);
}

bool IsSingleFileName(const QString &s)
{
    const QString name = s.trimmed();
    return IsValidFileName(name) && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':') &&
           !name.contains(QLatin1String(".."));
}

QString RemoveInvalidFileChars(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (!kInvalidFileChars.contains(c) && !IsControlOrBreak(c))
            out += c;
    return out;
}

QString EscapeFileNameChars(const QString &s)
{
    QString out;
    for (QChar c : s) {
        const qsizetype pos = kInvalidFileChars.indexOf(c);
        if (pos >= 0)
            out += u'%' + QString::number(pos + 1, 16).toUpper();
        else if (c == u'%')
            out += QLatin1String("%%");
        else
            out += c;
    }
    return out;
}

QString MakeUniqueFileName(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return fileName;
    const QString dir = AddBackslash(info.path());
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    const QString base = dot < 0 ? name : name.left(dot);
    const QStringList taken =
        QDir(dir).entryList({QStringLiteral("*") + ext}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext);
        if (!taken.contains(candidate, Qt::CaseSensitive))
            return dir + candidate;
    }
}

QString MakeTempFileName(const QString &dir, const QString &ext)
{
    const qint64 tick = QDateTime::currentMSecsSinceEpoch() % 4294967296LL;
    return MakeUniqueFileName(AddBackslash(dir) + u'_' + QString::number(tick) + ext);
}

QString MakeUniqueSubFolder(const QString &parent, const QString &name)
{
    const QString base = AddBackslash(parent);
    QString clean = RemoveInvalidFileChars(name).trimmed();
    if (clean.isEmpty())
        clean = QStringLiteral("_Dir0");
    QString path = base + clean;
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral("_Dir%1%2").arg(n).arg(clean);
    if (!QDir().mkpath(path))
        throw Exception(QStringLiteral("Nelze vytvořit složku %1.").arg(QDir::toNativeSeparators(path)));
    return path;
}

QString BoolTo01(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

bool Str01ToBool(const QString &s)
{
    return s.startsWith(u'1');
}

QString BoolToAnoNe(bool b)
{
    return b ? QStringLiteral("ano") : QStringLiteral("ne");
}
