/*
 * Splits a definition's file name into its parts and joins them again, and converts the basic mark
 * between its text and its bits. The mark is stored in the name as half its value, with "0" set
 * aside for the state without a company, so both converters must change together. The remaining
 * functions answer questions about the mark and the kind code without touching the name.
 */
#include "reports/framework/ReportFileName.h"

namespace {

QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace

TReportFileName ParseReportFileName(const QString &fileName)
{
    TReportFileName result;
    const qsizetype p1 = fileName.indexOf(u'@');
    if (p1 < 0) {
        result.KindCode = fileName.left(2);
        result.Title = withoutExtension(fileName);
        return result;
    }
    qsizetype p2 = fileName.indexOf(u'@', p1 + 1);
    // With a single "@" there is no middle part: mark and letters stay empty and the title starts
    // after that "@".
    if (p2 < 0)
        p2 = p1;
    QString number;
    for (QChar ch : p2 > p1 ? fileName.mid(p1 + 1, p2 - p1 - 1) : QString())
        (ch.isDigit() ? number : result.Letters) += ch;
    result.BasicMark = TextToBasicMark(number);
    // The bounds matter when fewer than two characters stand before the "@": the base name is then
    // empty and the kind code shorter.
    result.BaseName = fileName.left(qMax<qsizetype>(0, p1 - 2));
    result.KindCode = fileName.mid(qMax<qsizetype>(0, p1 - 2), qMin<qsizetype>(2, p1));
    result.Title = withoutExtension(fileName.mid(p2 + 1));
    return result;
}

QString ComposeReportFileName(const TReportFileName &name)
{
    QString text = name.BaseName + name.KindCode + u'@';
    // Left out when it would be empty, which gives the form with a single "@" that
    // ParseReportFileName also reads.
    if (name.BasicMark != 0 || !name.Letters.isEmpty())
        text += BasicMarkToText(name.BasicMark) + name.Letters + u'@';
    return text + name.Title + QStringLiteral(".txt");
}

quint8 TextToBasicMark(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok)
        return 0;
    if (text == u"0")
        return 1;
    // The limit of 127 keeps the doubled number, at most 254, within quint8.
    return n >= 1 && n <= 127 ? quint8(n * 2) : 0;
}

QString BasicMarkToText(quint8 mark)
{
    // Bit 1 decides alone, so a mark of 9 is written as "0", like a mark of 1.
    if (mark & 1)
        return QStringLiteral("0");
    if (mark == 0)
        return {};
    return QString::number(mark / 2);
}

quint8 BasicMarkBitOf(QChar companyType)
{
    if (companyType.isNull())
        return 1;
    switch (companyType.toUpper().unicode()) {
    case 'H':
        return 2;
    case 'J':
        return 4;
    case 'P':
        return 8;
    case 'C':
        return 16;
    case 'N':
        return 128;
    default:
        return 0;
    }
}

quint8 BasicMarkBitToSet(QChar companyType)
{
    // No company gives the bit 8 here, not the 1 that BasicMarkBitOf returns for it.
    const quint8 bit = companyType.isNull() ? 0 : BasicMarkBitOf(companyType);
    return bit != 0 ? bit : 8;
}

bool IsBasicFor(quint8 mark, QChar companyType)
{
    if (companyType.isNull())
        return mark == 1;
    const quint8 bit = BasicMarkBitOf(companyType);
    return bit != 0 && (mark & bit) != 0;
}

bool IsModifiedKind(const QString &kindCode)
{
    const QChar origin = kindCode.size() > 1 ? kindCode.at(1) : QChar();
    return origin == u'R' || origin == u'X';
}

bool IsUserKind(const QString &kindCode)
{
    const QChar origin = kindCode.size() > 1 ? kindCode.at(1) : QChar();
    return origin == u'K' || origin == u'U' || origin == u'X';
}
