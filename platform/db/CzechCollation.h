#pragma once

#include <QStringView>

struct sqlite3;

// Czech sort order from ICU ("ch" after "h", "č" after "c"). CS tells case apart and falls back to the
// code points so that only equal texts compare equal; CS_CI ignores case.
namespace CzechCollation {
void registerOn(sqlite3 *db); // as "CS" and "CS_CI"
int compare(QStringView a, QStringView b, bool caseInsensitive);
} // namespace CzechCollation
