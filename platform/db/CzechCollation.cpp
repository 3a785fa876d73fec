#include "platform/db/CzechCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <QString>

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

// CS_FOLD(text): a filter walk calls it on every row, so a text of ASCII letters alone is folded in place.
void sqliteFold(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii) {
        std::string folded(text, std::size_t(size));
        for (char &c : folded)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        sqlite3_result_text(context, folded.data(), size, SQLITE_TRANSIENT);
        return;
    }
    const QByteArray folded = CzechCollation::fold(QString::fromUtf8(text, size)).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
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
