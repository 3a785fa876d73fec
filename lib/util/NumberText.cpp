/*
 * Turns numbers into texts and back in the format of the default QLocale, and answers 0 or false
 * where a text does not parse. The two formatting functions share one locale set up without
 * thousands separators, while the float parsers strip such separators before they read. The
 * integer functions go through QString::toInt in base 10 and strip nothing.
 */
#include "lib/util/NumberText.h"

#include <QLocale>

namespace {

QLocale WorkstationNumbers()
{
    QLocale locale;
    // The option is set on a local copy, so the program's default locale keeps its grouping.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString FloatToStr(double x)
{
    return WorkstationNumbers().toString(x, 'g', 15);
}

QString FormatFixed(double x, int width, int decimals)
{
    return WorkstationNumbers().toString(x, 'f', decimals).rightJustified(width);
}

bool IsIntegerText(const QString &s)
{
    bool ok = false;
    s.toInt(&ok, 10);
    return ok;
}

bool IsFloatText(const QString &s)
{
    const QLocale locale;
    QString text = s;
    text.remove(locale.groupSeparator());
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x00A0));
    bool ok = false;
    locale.toDouble(text, &ok);
    return ok;
}

double StrToFloatZero(const QString &s)
{
    const QLocale locale;
    QString text = s.trimmed();
    text.remove(locale.groupSeparator());
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    return ok ? value : 0.0;
}

int StrToIntZero(const QString &s)
{
    bool ok = false;
    const int value = s.toInt(&ok, 10);
    return ok ? value : 0;
}

QString IncNumberText(const QString &s)
{
    QString text = s;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar ch = text.at(i);
        if ((ch >= u'0' && ch <= u'8') || (ch >= u'A' && ch <= u'Y') || (ch >= u'a' && ch <= u'y')) {
            // The first character from the right that can grow ends the carry: Az9 turns 9 into 0
            // and z into a, then A into B, giving Ba0.
            text[i] = QChar(ch.unicode() + 1);
            return text;
        }
        if (ch == u'9')
            text[i] = u'0';
        else if (ch == u'Z')
            text[i] = u'A';
        else if (ch == u'z')
            text[i] = u'a';
        // Separators such as "-" and "/" pass the carry on to the left.
    }
    // Reached when nothing took the carry: 99 has become 00 and gives 100; "--" gives "1--".
    return QLatin1Char('1') + text;
}

bool IsValidBankAccountNo(const QString &digits)
{
    int sum = 0;
    int weight = 1;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const QChar ch = digits.at(i);
        if (ch < u'0' || ch > u'9')
            return false;
        // Reducing at each step keeps both numbers below 11, so no length overflows. For 19: 9*1 +
        // 1*2 = 11, which leaves 0 and is valid.
        sum = (sum + (ch.unicode() - u'0') * weight) % 11;
        weight = weight * 2 % 11;
    }
    return sum == 0;
}
