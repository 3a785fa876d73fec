/*
 * Reads a template's map into placement records. ReadPdsFile decodes and splits the file and
 * passes each line to ParsePdfMapLine; lines that don't parse are skipped without a message, so
 * blank lines do no harm.
 */
#include "office/pdf/PdsMap.h"

#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <QRegularExpression>

namespace {

std::optional<int> pdsWholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<TPdsLine> ParsePdfMapLine(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Covers a missing "=" (-1) and an empty name (0); a name of blanks is caught after trimming.
    if (equals <= 0)
        return std::nullopt;
    TPdsLine result;
    result.Name = line.left(equals).trimmed();
    if (result.Name.isEmpty())
        return std::nullopt;
    // "Name=1, 700,50,R,9" gives page 1, y 700, x 50, format "R" and size "9". Parts after the
    // fifth are ignored.
    const QStringList parts = line.mid(equals + 1).split(QLatin1Char(','));
    if (parts.size() < 3)
        return std::nullopt;
    const std::optional<int> page = pdsWholeNumber(parts.at(0));
    const std::optional<int> y = pdsWholeNumber(parts.at(1));
    const std::optional<int> x = pdsWholeNumber(parts.at(2));
    if (!page || !y || !x)
        return std::nullopt;
    result.Page = *page;
    result.Y = *y;
    result.X = *x;
    if (parts.size() > 3)
        result.Format = parts.at(3).trimmed();
    if (parts.size() > 4)
        result.Size = parts.at(4).trimmed();
    return result;
}

QList<TPdsLine> ReadPdsFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nelze číst soubor %1.\n%2").arg(path, file.errorString()));
    // "\r\n" stands first so that the pair counts as one line end.
    const QStringList lines = FromCp1250(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QList<TPdsLine> result;
    for (const QString &line : lines)
        if (std::optional<TPdsLine> parsed = ParsePdfMapLine(line))
            result.append(*parsed);
    return result;
}
