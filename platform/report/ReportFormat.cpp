#include "platform/report/ReportFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
const QChar groupSeparator(0x00A0);

QStringList sections(const QString &mask)
{
    QStringList result;
    QString current;
    QChar quote;
    for (QChar ch : mask) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            current += ch;
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
            current += ch;
        } else if (ch == u';') {
            result << current;
            current.clear();
        } else {
            current += ch;
        }
    }
    result << current;
    return result;
}

QString formatSection(double value, const QString &section)
{
    // Literal text before and after the placeholders is kept; quotes are dropped.
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar ch = section[i];
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"') {
            quote = ch;
            continue;
        }
        if (ch == u'0' || ch == u'#' || ch == u'.' || ch == u',') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    auto unquote = [](const QString &s) {
        QString out;
        for (QChar ch : s)
            if (ch != u'\'' && ch != u'"')
                out += ch;
        return out;
    };
    if (first < 0)
        return unquote(section);
    const QString pattern = section.mid(first, last - first + 1);
    const int dot = int(pattern.indexOf(u'.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int minInt = int(intPart.count(u'0'));
    const int minFrac = int(fracPart.count(u'0'));
    const int maxFrac = minFrac + int(fracPart.count(u'#'));
    const bool grouping = intPart.contains(u',');

    const double scale = std::pow(10.0, maxFrac);
    double rounded = std::round(std::fabs(value) * scale) / scale; // half away from zero
    QString digits = QString::number(rounded, 'f', maxFrac);
    QString whole = digits, frac;
    if (maxFrac > 0) {
        whole = digits.section(u'.', 0, 0);
        frac = digits.section(u'.', 1);
        while (frac.size() > minFrac && frac.endsWith(u'0'))
            frac.chop(1);
    }
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(u'0');
    if (grouping)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, groupSeparator);
    QString number = whole;
    if (!frac.isEmpty())
        number += u',' + frac;
    if (number.isEmpty())
        number = QStringLiteral("0");
    return unquote(section.left(first)) + number + unquote(section.mid(last + 1));
}
} // namespace

namespace ReportFormat {
QString FormatNumber(double value, const QString &mask)
{
    const QStringList parts = sections(mask);
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty())
        return formatSection(value, parts[2]);
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return formatSection(value, parts[1]);
    const QString text = formatSection(value, parts[0]);
    const bool showsDigits = std::any_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'1' && ch <= u'9'; });
    return value < 0 && showsDigits ? u'-' + text : text;
}

QString FormatDateTime(const QDateTime &value, const QString &mask)
{
    QString qt;
    for (QChar ch : mask) {
        if (ch == u'm')
            qt += u'M';
        else if (ch == u'n')
            qt += u'm';
        else
            qt += ch;
    }
    return QLocale(QLocale::Czech, QLocale::CzechRepublic).toString(value, qt);
}

QString DateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QDate ParseDateText(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d;
}

QString FormatValue(const TReportValue &value, const QString &mask)
{
    if (mask.isEmpty())
        return value.toText();
    if (value.isNumber())
        return FormatNumber(value.toNumber(), mask);
    if (value.Kind == TValueKind::Text) {
        const QDate date = ParseDateText(value.Text);
        if (date.isValid()) {
            const QTime time = QTime::fromString(value.Text.section(u' ', 1), QStringLiteral("H:mm:ss"));
            return FormatDateTime(QDateTime(date, time.isValid() ? time : QTime(0, 0)), mask);
        }
    }
    return value.toText();
}
} // namespace ReportFormat
