#include "exchange/xml/XmlPackValues.h"

#include "lib/util/Rounding.h"
#include "platform/db/NumberRange.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

QString FormatXmlAmount(double value)
{
    const double rounded = double(RoundEx(-2, static_cast<long double>(value)));
    // A value rounding to zero is written without a sign.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
}

QString FormatXmlDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString FormatXmlDateTime(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.")) +
           QString::number(moment.time().msec()).rightJustified(2, QLatin1Char('0'));
}

QString FormatXmlInt(int value)
{
    return QString::number(value);
}

QString FormatXmlBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString StripXmlWhiteSpace(const QString &text)
{
    const auto white = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && white(text.at(begin)))
        ++begin;
    while (end > begin && white(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

namespace {

// The digits of a decimal number as written, without sign, leading zeros of its whole part and trailing
// zeros of its fraction: "0012.500" gives "12.5".
QString writtenDigits(QString number)
{
    if (number.startsWith(u'-') || number.startsWith(u'+'))
        number.remove(0, 1);
    if (number.contains(u'.')) {
        while (number.endsWith(u'0'))
            number.chop(1);
        if (number.endsWith(u'.'))
            number.chop(1);
    }
    while (number.size() > 1 && number.startsWith(u'0') && number.at(1) != u'.')
        number.remove(0, 1);
    if (number.startsWith(u'.'))
        number.prepend(u'0');
    return number.isEmpty() ? QStringLiteral("0") : number;
}

} // namespace

double ParseXmlAmount(const QString &text, const QString &element)
{
    // The program's own decimal comma reads as well as the written point.
    QString number = StripXmlWhiteSpace(text);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    static const QRegularExpression exponent(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)[eE][+-]?\\d+$"));
    static const QRegularExpression special(QStringLiteral("^[+-]?(nan|inf|infinity)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const bool plain = decimal.match(number).hasMatch();
    const bool notFinite = special.match(number).hasMatch();
    if (!plain && !notFinite && !exponent.match(number).hasMatch())
        return 0; // no number at all
    bool ok = false;
    const double value = notFinite ? 0 : number.toDouble(&ok);
    const QString shown = StripXmlWhiteSpace(text);
    if (notFinite || !ok || !std::isfinite(value))
        throw EXmlPackValue(QStringLiteral("Hodnota „%1“ prvku %2 není konečné číslo.").arg(shown, element));
    if (std::abs(value) > kLargestFieldNumber)
        throw EXmlPackValue(QStringLiteral("Hodnota „%1“ prvku %2 je mimo rozsah čísla (nejvýše %3).")
                                .arg(shown, element, QString::number(kLargestFieldNumber, 'f', 2)));
    if (plain && writtenDigits(number) != QString::number(std::abs(value), 'f', QLocale::FloatingPointShortest))
        throw EXmlPackValue(
            QStringLiteral("Hodnota „%1“ prvku %2 má více číslic, než číslo udrží.").arg(shown, element));
    return value;
}

namespace {

// The whole number written at [from, from + length) of Text, or -1 when it is not all digits.
int digitsAt(const QString &text, int from, int length)
{
    int value = 0;
    for (int i = from; i < from + length; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QDate dateAtStart(const QString &text)
{
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day);
}

} // namespace

QDate ParseXmlDate(const QString &text)
{
    const QString value = StripXmlWhiteSpace(text);
    return value.size() == 10 ? dateAtStart(value) : QDate();
}

QDateTime ParseXmlDateTime(const QString &text)
{
    const QString value = StripXmlWhiteSpace(text);
    if (value.size() < 22)
        return QDateTime();
    const QDate date = dateAtStart(value);
    const int hour = digitsAt(value, 11, 2), minute = digitsAt(value, 14, 2), second = digitsAt(value, 17, 2);
    if (!date.isValid() || hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second))
        return QDateTime();
    return QDateTime(date, QTime(hour, minute, second));
}

int ParseXmlInt(const QString &text)
{
    bool ok = false;
    const int value = StripXmlWhiteSpace(text).toInt(&ok);
    return ok ? value : 0;
}
