/*
 * Brings text to the widths of bank records: the three padding functions go through the width
 * check of FieldAtMost first, so an overlong value throws before any padding.
 */
#include "exchange/bank/FixedFields.h"

QString FieldAtMost(const QString &value, int width, const QString &label)
{
    if (value.size() > width)
        throw EBankFileField(QStringLiteral("%1 „%2“ je delší, než dovoluje formát banky (nejvýše %3 znaků)")
                                 .arg(label, value)
                                 .arg(width));
    return value;
}

QString FieldLeft(const QString &value, int width, const QString &label)
{
    return FieldAtMost(value, width, label).leftJustified(width, QLatin1Char(' '));
}

QString FieldRight(const QString &value, int width, const QString &label)
{
    return FieldAtMost(value, width, label).rightJustified(width, QLatin1Char(' '));
}

// Zeros go in front whatever the text holds: "42" at width 6 gives "000042", an empty value six
// zeros.
QString FieldZeros(const QString &value, int width, const QString &label)
{
    return FieldAtMost(value, width, label).rightJustified(width, QLatin1Char('0'));
}

QString OneLine(const QString &text)
{
    // The pair goes first, as the loop below would turn it into two blanks.
    QString result = text;
    // A CR LF pair is one break, one blank.
    result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &ch : result)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch == QChar::LineSeparator ||
            ch == QChar::ParagraphSeparator || ch.unicode() == 0x85)
            ch = QLatin1Char(' ');
    return result;
}
