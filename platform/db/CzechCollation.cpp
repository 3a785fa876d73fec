#include "platform/db/CzechCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <QString>
#include <QVarLengthArray>

#include <string>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {
struct CollatorClose
{
    void operator()(UCollator *c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorClose>;

CollatorPtr openCollator(UCollationStrength strength)
{
    UErrorCode status = U_ZERO_ERROR;
    CollatorPtr c(ucol_open("cs", &status));
    if (U_FAILURE(status))
        return nullptr;
    ucol_setStrength(c.get(), strength);
    return c;
}

// The collators are immutable once made and shared by every connection of the process.
const UCollator *collator(bool caseInsensitive)
{
    static const CollatorPtr tertiary = openCollator(UCOL_TERTIARY);
    static const CollatorPtr secondary = openCollator(UCOL_SECONDARY);
    return caseInsensitive ? secondary.get() : tertiary.get();
}

int compareUtf16(const UChar *a, int lenA, const UChar *b, int lenB, bool caseInsensitive)
{
    // The same characters are equal under any strength; grouping and key lookups meet them all the time.
    if (lenA == lenB && std::equal(a, a + lenA, b))
        return 0;
    const UCollationResult r = ucol_strcoll(collator(caseInsensitive), a, lenA, b, lenB);
    if (r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    if (caseInsensitive)
        return 0;
    const int common = std::min(lenA, lenB);
    for (int i = 0; i < common; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

// Texts are stored as UTF-8: compared in that form, identical values (grouping, joins, key lookups)
// are settled without converting them, and the collator reads UTF-8 itself. Only texts it finds equal
// are converted, so that the order stays exactly that of the UTF-16 comparison the indexes follow.
int sqliteCompareUtf8(void *ci, int lenA, const void *a, int lenB, const void *b)
{
    if (lenA == lenB && std::memcmp(a, b, std::size_t(lenA)) == 0)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator(ci != nullptr), static_cast<const char *>(a), lenA,
                                                static_cast<const char *>(b), lenB, &status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    if (U_SUCCESS(status) && ci)
        return 0;
    const QString textA = QString::fromUtf8(static_cast<const char *>(a), lenA);
    const QString textB = QString::fromUtf8(static_cast<const char *>(b), lenB);
    return compareUtf16(reinterpret_cast<const UChar *>(textA.utf16()), int(textA.size()),
                        reinterpret_cast<const UChar *>(textB.utf16()), int(textB.size()), ci != nullptr);
}

int sqliteCompare(void *ci, int lenA, const void *a, int lenB, const void *b)
{
    return compareUtf16(static_cast<const UChar *>(a), lenA / 2, static_cast<const UChar *>(b), lenB / 2,
                        ci != nullptr);
}

// The code point of a well-formed UTF-8 sequence at text[i] (advancing i past it), or -1 where the bytes
// are not one (an overlong form, a surrogate, beyond U+10FFFF or cut short).
char32_t nextUtf8(const unsigned char *text, int size, int &i)
{
    const unsigned char lead = text[i];
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07, least = 0x10000;
    else
        return char32_t(-1);
    if (i + length > size)
        return char32_t(-1);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = text[i + k];
        if ((next & 0xC0) != 0x80)
            return char32_t(-1);
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return char32_t(-1);
    i += length;
    return code;
}

template <typename Buffer>
void appendUtf8(Buffer &out, char32_t code)
{
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

// Folds the stored UTF-8 as it is, without a conversion to UTF-16 and back, up to `chars` characters
// (all when negative): each character folds to one. False where the bytes are not well-formed UTF-8.
template <typename Buffer>
bool foldUtf8(const unsigned char *text, int size, Buffer &folded, qsizetype chars = -1)
{
    for (int i = 0; i < size && chars != 0; --chars) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            folded.append(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c));
            ++i;
            continue;
        }
        const char32_t code = nextUtf8(text, size, i);
        if (code == char32_t(-1))
            return false;
        appendUtf8(folded, QChar::toCaseFolded(code));
    }
    return true;
}

// The characters of the text a LIKE pattern looks at: those before its first '%' when nothing but '%'
// follows it (a prefix), else all (-1).
qsizetype likeReach(const unsigned char *pattern)
{
    qsizetype chars = 0;
    const unsigned char *p = pattern;
    for (; *p && *p != '%'; ++p) {
        if (*p == '\\' && p[1])
            ++p;
        while ((p[1] & 0xC0) == 0x80)
            ++p;
        ++chars;
    }
    if (!*p)
        return -1;
    while (*p == '%')
        ++p;
    return *p ? -1 : chars;
}

// CS_FOLD(text): a filter walk calls it on every row; bytes that are not well-formed UTF-8 go the
// general way (fold()).
void sqliteFold(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = static_cast<const unsigned char *>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    QVarLengthArray<char, 256> folded;
    if (!foldUtf8(text, size, folded)) {
        const QByteArray general =
            CzechCollation::fold(QString::fromUtf8(reinterpret_cast<const char *>(text), size)).toUtf8();
        sqlite3_result_text(context, general.constData(), int(general.size()), SQLITE_TRANSIENT);
        return;
    }
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// CS_LIKE(text, pattern): CS_FOLD(text) LIKE pattern ESCAPE '\', the pattern folded already. One call a
// row instead of a folded copy handed to the engine's LIKE; a prefix folds only the characters it
// compares. A pattern bound to the engine's own LIKE also made it prepare the statement again at every
// binding (a walk binds its pages' statements anew for each page).
void sqliteFoldedLike(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *pattern = sqlite3_value_text(argv[1]);
    const auto *text = static_cast<const unsigned char *>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    if (!pattern || !text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    QVarLengthArray<char, 256> folded;
    if (!foldUtf8(text, size, folded, likeReach(pattern))) {
        const QByteArray general =
            CzechCollation::fold(QString::fromUtf8(reinterpret_cast<const char *>(text), size)).toUtf8();
        folded.clear();
        folded.append(general.constData(), general.size());
    }
    folded.append('\0');
    sqlite3_result_int(context,
                       sqlite3_strlike(reinterpret_cast<const char *>(pattern), folded.constData(), '\\') == 0);
}
} // namespace

namespace CzechCollation {
void registerOn(sqlite3 *db)
{
    static int caseInsensitiveTag = 1;
    sqlite3_create_collation_v2(db, "CS", SQLITE_UTF16, nullptr, sqliteCompare, nullptr);
    sqlite3_create_collation_v2(db, "CS_CI", SQLITE_UTF16, &caseInsensitiveTag, sqliteCompare, nullptr);
    sqlite3_create_collation_v2(db, "CS", SQLITE_UTF8, nullptr, sqliteCompareUtf8, nullptr);
    sqlite3_create_collation_v2(db, "CS_CI", SQLITE_UTF8, &caseInsensitiveTag, sqliteCompareUtf8, nullptr);
    sqlite3_create_function_v2(db, "CS_FOLD", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               sqliteFold, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "CS_LIKE", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               sqliteFoldedLike, nullptr, nullptr, nullptr);
}

QString fold(QStringView text)
{
    // A lone surrogate stays itself, as in the comparison without case.
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text[++i]);
            folded += QStringView(QChar::fromUcs4(QChar::toCaseFolded(code)));
        } else {
            folded += c.isSurrogate() ? c : c.toCaseFolded();
        }
    }
    return folded;
}

int compare(QStringView a, QStringView b, bool caseInsensitive)
{
    return compareUtf16(reinterpret_cast<const UChar *>(a.utf16()), int(a.size()),
                        reinterpret_cast<const UChar *>(b.utf16()), int(b.size()), caseInsensitive);
}
} // namespace CzechCollation
