#include "ledger/CsvFields.h"

#include "lib/util/NumberText.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

int PosOfNth(QChar separator, const QString &text, int n)
{
    int seen = -1;
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == separator && ++seen == n)
            return i + 1;
    return 0;
}

QString GetCsvField(const QString &line, int index)
{
    const QStringList fields = line.split(QLatin1Char(','));
    if (index < 1 || index > fields.size())
        return QString();
    QString field = fields[index - 1];
    field.remove(QChar(0x201D)); // the right double quotation mark of code page 1250 (148)
    field.remove(QLatin1Char('"'));
    return field;
}

double GetCsvFloat(const QString &line, int index)
{
    QString field = GetCsvField(line, index).trimmed();
    field.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return IsFloatText(field) ? StrToFloatZero(field) : 0;
}

QString MakeNumberedFileName(const QString &folder, const QString &fileName)
{
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    const QDir dir(folder);
    for (int n = 1; n <= 1000; ++n) {
        const QString path = dir.filePath(QStringLiteral("%1(%2)%3").arg(base).arg(n).arg(extension));
        if (!QFileInfo::exists(path))
            return path;
    }
    return QString();
}

QString BoolToText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}
