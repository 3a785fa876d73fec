#include "lib/util/FileTree.h"

#include "platform/sys/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>

namespace {

const QDir::Filters kAllEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QFileInfoList Entries(const QString &dir)
{
    return QDir(dir).entryInfoList(kAllEntries, QDir::Unsorted);
}

bool RemoveFile(const QFileInfo &file)
{
    QFile f(file.absoluteFilePath());
    if (!file.isWritable())
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
    return f.remove();
}

// Copies over an existing file.
bool CopyOver(const QString &src, const QString &dst)
{
    if (QFileInfo::exists(dst) && !QFile::remove(dst))
        return false;
    return QFile::copy(src, dst);
}

} // namespace

int AddCounts(int a, int b)
{
    if (a < 0)
        return a - std::abs(b);
    if (b < 0)
        return b - a;
    return a + b;
}

bool MatchesMask(const QString &name, const QString &mask)
{
    if (mask == QLatin1String("*.*") || mask == QLatin1String("*"))
        return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

bool DeleteDirTree(const QString &dir)
{
    const QFileInfo root(dir);
    if (!root.isDir())
        return false;
    bool ok = true;
    for (const QFileInfo &entry : Entries(dir)) {
        if (entry.isDir() && !entry.isSymLink())
            ok = DeleteDirTree(entry.absoluteFilePath()) && ok;
        else
            ok = RemoveFile(entry) && ok;
    }
    if (root.isRoot())
        return ok;
    return QDir(root.absolutePath()).rmdir(root.fileName()) && ok;
}

qint64 CopyDirTree(const QString &src, const QString &dst)
{
    const QFileInfo source(src);
    if (!source.isDir())
        return -1;
    const QString from = source.canonicalFilePath();
    const QString to = QDir::cleanPath(QFileInfo(dst).absoluteFilePath());
    if (from == to || to.startsWith(from + u'/'))
        return -1;
    if (!QDir().mkpath(to))
        return 0;
    qint64 copied = 0;
    for (const QFileInfo &entry : Entries(from)) {
        if (entry.fileName().startsWith(u'.'))
            continue;
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir()) {
            const qint64 sub = CopyDirTree(entry.absoluteFilePath(), target);
            if (sub > 0)
                copied += sub;
        } else if (CopyOver(entry.absoluteFilePath(), target)) {
            copied += entry.size() & 0xFFFFFFFF;
        }
    }
    return copied;
}

int CopyFilesByMask(const QString &srcDir, const QString &dstDir, const QString &mask)
{
    if (!QFileInfo(srcDir).isDir())
        return -1;
    QDir().mkpath(dstDir);
    if (!QFileInfo(dstDir).isDir())
        return -1;
    int count = 0;
    for (const QFileInfo &entry : Entries(srcDir)) {
        if (!entry.isFile() || !MatchesMask(entry.fileName(), mask))
            continue;
        if (!CopyOver(entry.absoluteFilePath(), QDir(dstDir).filePath(entry.fileName())))
            return -1;
        ++count;
    }
    return count;
}

int DeleteFilesByMask(const QString &dir, const QString &mask)
{
    int count = 0;
    for (const QFileInfo &entry : Entries(dir)) {
        if (!MatchesMask(entry.fileName(), mask))
            continue;
        const bool deleted = !entry.isDir() && QFile::remove(entry.absoluteFilePath());
        if (!deleted)
            count = -1;
        else if (count >= 0)
            ++count;
    }
    return count;
}

void ListSubFolders(const QString &dir, QStringList &list, bool recursive)
{
    if (!QFileInfo(dir).isDir())
        return;
    for (const QFileInfo &entry : Entries(dir)) {
        if (!entry.isDir() || entry.fileName().startsWith(u'.'))
            continue;
        list.append(entry.absoluteFilePath());
        if (recursive)
            ListSubFolders(entry.absoluteFilePath(), list, true);
    }
}

int FindFilesToList(const QString &dir, const QString &mask, bool recursive, QStringList *list)
{
    if (!list)
        throw Exception(QStringLiteral("AList je nil"));
    if (!QFileInfo(dir).isDir())
        return -1;
    int count = 0;
    for (const QFileInfo &entry : Entries(dir)) {
        // Long searches keep the window alive.
        QCoreApplication::processEvents();
        if (entry.fileName().startsWith(u'.'))
            continue;
        if (recursive && entry.isDir()) {
            count = AddCounts(count, FindFilesToList(entry.absoluteFilePath(), mask, true, list));
        } else if (MatchesMask(entry.fileName(), mask)) {
            list->append(entry.absoluteFilePath());
            count = AddCounts(count, 1);
        }
    }
    return count;
}

bool IsFolderEmpty(const QString &dir)
{
    if (!QFileInfo(dir).isDir())
        return true;
    QStringList found;
    return FindFilesToList(dir, QStringLiteral("*.*"), true, &found) <= 0;
}
