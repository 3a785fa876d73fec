#include "lib/util/CzechLetters.h"

#include <array>

namespace {

// A letter whose canonical decomposition is a plain letter followed by combining marks.
QChar PlainLetter(QChar ch)
{
    if (ch.unicode() < 128 || ch.decompositionTag() != QChar::Canonical)
        return ch;
    const QString parts = ch.decomposition();
    // Decompositions nest only one level deep for the letters concerned (Ǘ is Ü + acute).
    QChar base = parts.at(0);
    if (base.decompositionTag() == QChar::Canonical)
        base = base.decomposition().at(0);
    const bool plainAscii = (base >= u'A' && base <= u'Z') || (base >= u'a' && base <= u'z');
    return plainAscii ? base : ch;
}

struct TAccentCycle
{
    const char16_t *Forms;
    int Restart; // where the last form leads: 0 back to the plain letter
};

// L runs L, Ľ, Ł, Ĺ and from Ĺ back to Ľ, as the typists learnt it.
constexpr std::array<TAccentCycle, 28> AccentCycles = {{
    {u"AÁÂÄĂĄ", 0}, {u"CČÇĆ", 0}, {u"DĎĐ", 0}, {u"EÉĚËĘ", 0}, {u"IÍÎ", 0},   {u"LĽŁĹ", 1}, {u"NŇŃ", 0},
    {u"OÓÔÖŐ", 0},  {u"RŘŔ", 0},  {u"SŠŞ", 0}, {u"TŤŢ", 0},   {u"UÚŮÜŰ", 0}, {u"YÝ", 0},   {u"ZŽŹŻ", 0},
    {u"aáâäăą", 0}, {u"cčçć", 0}, {u"dďđ", 0}, {u"eéěëę", 0}, {u"iíî", 0},   {u"lľłĺ", 1}, {u"nňń", 0},
    {u"oóôöő", 0},  {u"rřŕ", 0},  {u"sšş", 0}, {u"tťţ", 0},   {u"uúůüű", 0}, {u"yý", 0},   {u"zžźż", 0},
}};

} // namespace

QString RemoveDiacritics(const QString &s)
{
    QString plain = s;
    for (QChar &ch : plain)
        ch = PlainLetter(ch);
    return plain;
}

QChar NextAccentedChar(QChar ch)
{
    for (const TAccentCycle &cycle : AccentCycles) {
        const QString forms = QString::fromUtf16(cycle.Forms);
        const qsizetype i = forms.indexOf(ch);
        if (i < 0)
            continue;
        return i + 1 < forms.size() ? forms.at(i + 1) : forms.at(cycle.Restart);
    }
    return ch;
}
