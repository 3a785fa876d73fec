#include "data/backup/ArchiveBlocks.h"

#include "data/backup/ShownPath.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

QString WithoutExtension(const QString &file)
{
    const QFileInfo info(file);
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? file : file.left(file.size() - suffix.size() - 1);
}

bool CopyRange(QFile &from, QIODevice &to, qint64 size)
{
    char buffer[64 * 1024];
    while (size > 0) {
        const qint64 read = from.read(buffer, qMin<qint64>(size, sizeof buffer));
        if (read <= 0 || to.write(buffer, read) != read)
            return false;
        size -= read;
    }
    return true;
}

} // namespace

QString BlockFileName(const QString &archive, int number)
{
    if (number <= 1)
        return archive;
    return WithoutExtension(archive) + QStringLiteral(".%1").arg(number, 3, 10, QLatin1Char('0'));
}

QStringList SplitIntoBlocks(const QString &archive, qint64 firstSize, qint64 nextSize, const QString &blockName)
{
    QFile source(archive);
    const qint64 total = source.size();
    if (firstSize < 1 || nextSize < 1 || total <= firstSize)
        return {};
    if (!source.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor %1 nelze číst.").arg(ShownPath(archive)));
    // The further blocks first: the archive itself is cut down only once they are all written.
    QStringList blocks;
    const auto fail = [&](const QString &name) {
        for (const QString &block : blocks)
            QFile::remove(block);
        return Exception(QStringLiteral("Blok %1 nelze zapsat.").arg(ShownPath(name)));
    };
    source.seek(firstSize);
    for (int number = 2; !source.atEnd(); ++number) {
        const QString name = BlockFileName(blockName.isEmpty() ? archive : blockName, number);
        QSaveFile block(name);
        if (!block.open(QIODevice::WriteOnly) || !CopyRange(source, block, qMin(nextSize, total - source.pos())) ||
            !block.commit())
            throw fail(name);
        blocks << name;
    }
    source.close();
    if (!source.resize(firstSize))
        throw fail(archive);
    return blocks;
}

QStringList FurtherBlocks(const QString &archive)
{
    QStringList blocks;
    for (int number = 2;; ++number) {
        const QString name = BlockFileName(archive, number);
        if (!QFileInfo(name).isFile())
            return blocks;
        blocks << name;
    }
}

void JoinBlocks(const QString &archive, const QString &target)
{
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Soubor %1 nelze zapsat.").arg(ShownPath(target)));
    for (const QString &block : QStringList{archive} + FurtherBlocks(archive)) {
        QFile in(block);
        if (!in.open(QIODevice::ReadOnly) || !CopyRange(in, out, in.size()))
            throw Exception(QStringLiteral("Blok %1 nelze přečíst.").arg(ShownPath(block)));
    }
    if (!out.commit())
        throw Exception(QStringLiteral("Soubor %1 nelze zapsat.").arg(ShownPath(target)));
}

QString ArchiveOfBlock(const QString &file)
{
    static const QRegularExpression blockSuffix(QStringLiteral("^\\d{3}$"));
    if (!blockSuffix.match(QFileInfo(file).suffix()).hasMatch())
        return file;
    return WithoutExtension(file) + QStringLiteral(".zip");
}
