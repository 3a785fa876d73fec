#include "lib/util/FileContent.h"

#include "lib/util/FileNames.h"
#include "lib/util/VersionInfo.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

[[noreturn]] void RaiseFileError(const QFile &file)
{
    throw Exception(QStringLiteral("Chyba při práci se souborem %1: %2")
                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

} // namespace

void SaveStrToFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        RaiseFileError(file);
}

void AppendStrToFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size())
        RaiseFileError(file);
}

qint64 GetFileSizeByName(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() ? info.size() : -1;
}

bool GetFileSizeAndDate(const QString &fileName, qint64 &size, QDateTime &dateTime)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return false;
    size = info.size() & 0xFFFFFFFF;
    dateTime = info.isDir() ? QDateTime() : info.lastModified();
    return true;
}

QDateTime GetFileDateTime(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() ? info.lastModified() : QDateTime();
}

QString GetFileVersionText(const QString &fileName)
{
    const auto [high, low] = TVersionInfo(fileName).GetFileVersion();
    return QStringLiteral("%1.%2.%3.%4").arg(high >> 16).arg(high & 0xFFFF).arg(low >> 16).arg(low & 0xFFFF);
}

bool SameFileContent(const QString &fileA, const QString &fileB)
{
    QFile a(fileA), b(fileB);
    if (!a.open(QIODevice::ReadOnly))
        RaiseFileError(a);
    if (!b.open(QIODevice::ReadOnly))
        RaiseFileError(b);
    if (a.size() != b.size())
        return false;
    if (a.size() == 0)
        return true;
    const uchar *pa = a.map(0, a.size());
    if (!pa)
        RaiseFileError(a);
    const uchar *pb = b.map(0, b.size());
    if (!pb)
        RaiseFileError(b);
    return std::equal(pa, pa + a.size(), pb);
}

// The probe's name is chosen and created in one step: two stations starting in the same millisecond
// would otherwise pick the same name and one of them be told the folder is read-only.
bool CanWriteToDir(const QString &dir)
{
    QTemporaryFile file(AddBackslash(dir) + QStringLiteral("_XXXXXX.tmp"));
    return file.open();
}

QByteArray ReadFileUpTo(const QString &fileName, qint64 maxSize, const QString &kind)
{
    const qint64 mb = 1024 * 1024;
    const auto tooLarge = [&](qint64 size) {
        return Exception(QStringLiteral("Soubor %1 je příliš velký (%2 MB), %3 nemůže mít více než %4 MB.")
                             .arg(QDir::toNativeSeparators(fileName))
                             .arg((size + mb - 1) / mb)
                             .arg(kind)
                             .arg(maxSize / mb));
    };
    const QFileInfo info(fileName);
    if (info.size() > maxSize)
        throw tooLarge(info.size());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor %1 nelze otevřít: %2").arg(QDir::toNativeSeparators(fileName),
                                                                         file.errorString()));
    QByteArray bytes = file.read(maxSize + 1);
    if (bytes.size() > maxSize)
        throw tooLarge(file.size());
    return bytes;
}
