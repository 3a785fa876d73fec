#include "lib/util/BookmarkText.h"

#include <algorithm>

namespace {

const QString nullBookmark = QStringLiteral("NullBookmark");

bool isPlain(int code)
{
    return (code >= 32 && code <= 34) || (code >= 37 && code <= 255 && !(code >= '0' && code <= '9'));
}

} // namespace

QString BookmarkToText(const TBookmark &bookmark)
{
    if (bookmark.isEmpty())
        return nullBookmark;
    QString text;
    for (const char c : bookmark) {
        const int code = static_cast<unsigned char>(c);
        if (isPlain(code))
            text += QChar(code);
        else if (code < 10)
            text += QString::number(code);
        else if (code < 100)
            text += QStringLiteral("$%1").arg(code, 2, 10, QLatin1Char('0'));
        else
            text += QStringLiteral("#%1").arg(code, 3, 10, QLatin1Char('0'));
    }
    return text;
}

TBookmark TextToBookmark(const QString &text)
{
    if (text == nullBookmark)
        return TBookmark();
    TBookmark bookmark;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = text.at(i).unicode();
        if (isPlain(code)) {
            bookmark += char(code);
        } else if (code >= '0' && code <= '9') {
            bookmark += char(code - '0');
        } else if (code == '$' || code == '#') {
            const int digits = code == '$' ? 2 : 3;
            const QString number = text.mid(i + 1, digits);
            const bool allDigits =
                std::all_of(number.begin(), number.end(), [](QChar d) { return d >= u'0' && d <= u'9'; });
            const int value = number.toInt();
            if (number.size() != digits || !allDigits || value > 255)
                return TBookmark();
            bookmark += char(value);
            i += digits;
        } else {
            return TBookmark();
        }
    }
    return bookmark;
}
