/*
 * Reads and writes letter texts as whole files. The writer ends a non-empty text with one line
 * feed and the reader takes one off, so "a" is stored as "a\n" and comes back as "a".
 */
#include "reports/providers/LetterText.h"

#include "data/ProgramFolders.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QString ZadostBodyPath()
{
    return JoinPath(GetWorkRootDir(), QStringLiteral("zadost.txt"));
}

QString ReadLetterText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor %1 nelze načíst: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    // Stateless decoding also reports a sequence cut off at the end of the data, which sends the
    // file to the code page fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = FromCp1250(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

void WriteLetterText(const QString &path, const QString &text)
{
    // The result is not tested here; a missing folder shows up when the open fails.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QByteArray bytes = text.toUtf8();
    if (!bytes.isEmpty())
        bytes += '\n';
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Soubor %1 nelze zapsat: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}
