/*
 * Converts between the values of edit fields and their text under the current locale. Typed
 * numbers go through NormaliseNumberText and IsNumberText before NumberTextValue parses them with
 * the C locale. Display formats use their own pattern letters, which are translated into Qt's
 * terms. DateToText writes dates in the order and with the separator that TryStrToDate expects, so
 * that TryTextToDateTime can read them back.
 */
#include "lib/util/EditValueText.h"

#include "lib/util/DatePictures.h"
#include "lib/util/NumberText.h"

#include <QLocale>

QString NormaliseNumberText(const QString &text)
{
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    QString s = text.trimmed();
    // Grouping goes first, or the parser would meet it. With a decimal comma and a grouping point,
    // "1.234,5" becomes "1234,5".
    if (decimal != group)
        s.remove(group);
    // A point or comma with no role in the locale is taken as the decimal sign: "1.5" becomes
    // "1,5" where the comma is decimal and the point does not group.
    for (const QString &sign : {QStringLiteral("."), QStringLiteral(",")})
        if (decimal != sign && group != sign)
            s.replace(sign, decimal);
    // An empty field or a lone minus is completed to a zero, so that IsNumberText accepts it.
    if (s.isEmpty())
        return QStringLiteral("0");
    if (s == u"-")
        return QStringLiteral("-0");
    return s;
}

bool IsNumberText(const QString &text)
{
    const QString decimal = QLocale().decimalPoint();
    if (text.isEmpty() || text.size() > 63)
        return false;
    for (const QChar ch : text)
        if (!ch.isDigit() && !QStringLiteral("+-Ee").contains(ch) && ch != decimal.front())
            return false;
    bool ok = false;
    QLocale::c().toDouble(QString(text).replace(decimal, QStringLiteral(".")), &ok);
    return ok;
}

double NumberTextValue(const QString &text)
{
    const QString s = NormaliseNumberText(text);
    // Text that is no number also gives 0; a caller that must tell it from a typed zero has to ask
    // IsNumberText first.
    if (!IsNumberText(s))
        return 0;
    return QLocale::c().toDouble(QString(s).replace(QLocale().decimalPoint(), QStringLiteral(".")));
}

QString FormatDisplayFloat(const QString &format, double value)
{
    if (format.isEmpty())
        return FloatToStr(value);
    // Only the section before the first ";" counts, for negative values and zero too.
    const QString picture = format.section(u';', 0, 0);
    const qsizetype point = picture.indexOf(u'.');
    int decimals = 0;
    // "#" counts like "0", so the number of decimals is fixed: "#,##0.0#" shows 1234.5 with two
    // decimals and with grouping.
    for (qsizetype i = point + 1; point >= 0 && i < picture.size() && (picture[i] == u'0' || picture[i] == u'#'); ++i)
        ++decimals;
    QLocale locale;
    const bool grouped = picture.left(point < 0 ? picture.size() : point).contains(u',');
    locale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString FormatDisplayDateTime(const QString &format, const QDateTime &value)
{
    QString qt;
    QChar previousLetter;
    for (qsizetype i = 0; i < format.size();) {
        const QChar ch = format[i].toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == ch)
            ++run;
        // "m" is minutes when the last letter before it was "h", otherwise the month: "dd.mm.yyyy
        // hh:mm" has MM first and mm second. Qt tells the two apart by case.
        if (ch == u'm')
            qt += QString(run, previousLetter == u'h' ? u'm' : u'M');
        else if (ch == u'n')
            qt += QString(run, u'm');
        else if (ch == u'h')
            qt += QString(run, u'H');
        else if (ch == u'd' || ch == u'y' || ch == u's')
            qt += QString(run, ch);
        else if (ch == u'/')
            qt += QString(run, WorkstationDateSeparator());
        else
            qt += u'\'' + QString(run, format[i]) + u'\'';
        // Only letters are remembered, so the ":" between "hh" and "mm" does not hide the "h".
        if (ch.isLetter())
            previousLetter = ch;
        i += run;
    }
    return value.toString(qt);
}

QString DateToText(const QDate &date)
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // a short form naming the month (the C locale's "d MMM yyyy") would not read back: digits in its order
    if (format.contains(QStringLiteral("MMM"))) {
        const QString sep = QString(WorkstationDateSeparator());
        switch (GetDateOrder(format)) {
        case doDMY:
            return date.toString(QStringLiteral("d") + sep + QStringLiteral("M") + sep + QStringLiteral("yyyy"));
        case doYMD:
            return date.toString(QStringLiteral("yyyy") + sep + QStringLiteral("M") + sep + QStringLiteral("d"));
        default:
            return date.toString(QStringLiteral("M") + sep + QStringLiteral("d") + sep + QStringLiteral("yyyy"));
        }
    }
    // A two-digit year would lose the century when read back. The test is needed because replacing
    // "yy" inside "yyyy" would double it.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return QLocale().toString(date, format);
}

QString DateTimeToText(const QDateTime &value)
{
    QString text = DateToText(value.date());
    // Midnight is left out, and TryTextToDateTime restores it for a text without a time.
    if (value.time() != QTime(0, 0))
        text += u' ' + value.time().toString(QStringLiteral("H:mm:ss"));
    return text;
}

bool TryTextToDateTime(const QString &text, QDateTime &value)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    QDate date;
    // The first blank ends the date, because TryStrToDate accepts nothing after it. Value is set
    // only once both parts have been read.
    if (!TryStrToDate(trimmed.left(blank < 0 ? trimmed.size() : blank), date) || !date.isValid())
        return false;
    QTime time(0, 0);
    if (blank >= 0) {
        const QString timeText = trimmed.mid(blank + 1).trimmed();
        time = QTime::fromString(timeText, QStringLiteral("H:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(timeText, QStringLiteral("H:mm"));
        if (!time.isValid())
            return false;
    }
    value = QDateTime(date, time);
    return true;
}
