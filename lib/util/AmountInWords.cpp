#include "lib/util/AmountInWords.h"

#include "lib/util/NumberText.h"

#include <array>
#include <cmath>

namespace {

struct TWordValue
{
    int Value;
    const char16_t *Word;
};

// Greatest first: each step takes the first row not above the rest.
constexpr std::array<TWordValue, 26> GroupWords = {{
    {900, u"devětset"}, {800, u"osmset"},   {700, u"sedmset"},   {600, u"šestset"}, {500, u"pětset"},
    {400, u"čtyřista"}, {300, u"třista"},   {200, u"dvěstě"},    {100, u"sto"},     {90, u"devadesát"},
    {80, u"osmdesát"},  {70, u"sedmdesát"}, {60, u"šedesát"},    {50, u"padesát"},  {40, u"čtyřicet"},
    {30, u"třicet"},    {20, u"dvacet"},    {19, u"devatenáct"}, {18, u"osmnáct"},  {17, u"sedmnáct"},
    {16, u"šestnáct"},  {15, u"patnáct"},   {14, u"čtrnáct"},    {13, u"třináct"},  {12, u"dvanáct"},
    {11, u"jedenáct"},
}};

QString OneToTenWord(int n, TGender gender)
{
    switch (n) {
    case 10:
        return QStringLiteral("deset");
    case 9:
        return QStringLiteral("devět");
    case 8:
        return QStringLiteral("osm");
    case 7:
        return QStringLiteral("sedm");
    case 6:
        return QStringLiteral("šest");
    case 5:
        return QStringLiteral("pět");
    case 4:
        return QStringLiteral("čtyři");
    case 3:
        return QStringLiteral("tři");
    case 2:
        return gender == TGender::Masculine ? QStringLiteral("dva") : QStringLiteral("dvě");
    default:
        switch (gender) {
        case TGender::Masculine:
            return QStringLiteral("jeden");
        case TGender::Feminine:
            return QStringLiteral("jedna");
        case TGender::Neuter:
            return QStringLiteral("jedno");
        }
    }
    return QString();
}

// Appends the word of the greatest row not above N and takes its value off N.
void OdectiMax(int &n, TGender gender, QString &words)
{
    for (const TWordValue &row : GroupWords) {
        if (row.Value <= n) {
            words += QString::fromUtf16(row.Word);
            n -= row.Value;
            return;
        }
    }
    const int last = std::min(n, 10);
    words += OneToTenWord(last, gender);
    n -= last;
}

QString UnitWords(int n, TGender gender, const QString &one, const QString &few, const QString &many)
{
    if (n == 0)
        return QString();
    const QString &unit = IsOneForm(n) ? one : IsFewForm(n) ? few : many;
    return GroupToWords(n, gender) + unit;
}

void AppendGroup(QString &text, const QString &group)
{
    text = QString(text + QLatin1Char(' ') + group).trimmed();
}

} // namespace

QString GroupToWords(int n, TGender gender)
{
    QString words;
    while (n > 0)
        OdectiMax(n, gender, words);
    return words;
}

QString ThousandsToWords(int n)
{
    return UnitWords(n, TGender::Masculine, QStringLiteral("tisíc"), QStringLiteral("tisíce"), QStringLiteral("tisíc"));
}

QString MillionsToWords(int n)
{
    return UnitWords(n, TGender::Masculine, QStringLiteral("milión"), QStringLiteral("milióny"),
                     QStringLiteral("miliónů"));
}

QString BillionsToWords(int n)
{
    return UnitWords(n, TGender::Feminine, QStringLiteral("miliarda"), QStringLiteral("miliardy"),
                     QStringLiteral("miliard"));
}

bool IsOneForm(int n)
{
    return n % 10 == 1 && n % 20 != 11;
}

bool IsFewForm(int n)
{
    return (n % 10 == 2 && n % 20 != 12) || (n % 10 == 3 && n % 20 != 13) || (n % 10 == 4 && n % 20 != 14);
}

QString AmountInWords(double x)
{
    if (x > 2147483647.0 || x < -2147483647.0)
        return FloatToStr(x);
    int n = static_cast<int>(std::trunc(std::fabs(x)));
    if (n == 0)
        return QStringLiteral("nula");
    QString text = x < 0 ? QStringLiteral("minus") : QString();
    AppendGroup(text, BillionsToWords(n / 1000000000));
    n %= 1000000000;
    AppendGroup(text, MillionsToWords(n / 1000000));
    n %= 1000000;
    AppendGroup(text, ThousandsToWords(n / 1000));
    n %= 1000;
    AppendGroup(text, GroupToWords(n, TGender::Feminine));
    return text;
}

QString CzechCountForm(int n, const QString &form1, const QString &form2to4, const QString &form5)
{
    const int digit = n > 20 ? n % 10 : n;
    if (digit == 1)
        return form1;
    if (digit >= 2 && digit <= 4)
        return form2to4;
    return form5;
}
