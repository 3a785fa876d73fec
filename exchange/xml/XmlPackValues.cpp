#include "exchange/xml/XmlPackValues.h"

#include "lib/util/Rounding.h"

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

double ParseXmlAmount(const QString &text)
{
    // The program's own decimal comma reads as well as the written point.
    QString number = StripXmlWhiteSpace(text);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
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
