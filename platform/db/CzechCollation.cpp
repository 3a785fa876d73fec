#include "platform/db/CzechCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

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

int sqliteCompare(void *ci, int lenA, const void *a, int lenB, const void *b)
{
    return compareUtf16(static_cast<const UChar *>(a), lenA / 2, static_cast<const UChar *>(b), lenB / 2,
                        ci != nullptr);
}
}

namespace CzechCollation {
void registerOn(sqlite3 *db)
{
    static int caseInsensitiveTag = 1;
    sqlite3_create_collation_v2(db, "CS", SQLITE_UTF16, nullptr, sqliteCompare, nullptr);
    sqlite3_create_collation_v2(db, "CS_CI", SQLITE_UTF16, &caseInsensitiveTag, sqliteCompare, nullptr);
}

int compare(QStringView a, QStringView b, bool caseInsensitive)
{
    return compareUtf16(reinterpret_cast<const UChar *>(a.utf16()), int(a.size()),
                        reinterpret_cast<const UChar *>(b.utf16()), int(b.size()), caseInsensitive);
}
}
