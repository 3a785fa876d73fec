#pragma once

#include <QString>
#include <QStringView>

struct sqlite3;

// Czech sort order from ICU ("ch" after "h", "č" after "c"). CS tells case apart and falls back to the
// code points so that only equal texts compare equal; CS_CI ignores case.
namespace CzechCollation {
// As "CS" and "CS_CI", with the functions CS_FOLD(text), which is fold(), and CS_LIKE(text, pattern),
// which is CS_FOLD(text) LIKE pattern ESCAPE '\' for a pattern folded already.
void registerOn(sqlite3 *db);
int compare(QStringView a, QStringView b, bool caseInsensitive);
// The text with each character case-folded (Unicode simple folding), as the filters compare texts
// without case: two texts are equal without case exactly when their folds are equal, and one begins
// with the other or matches a pattern without case exactly when their folds do.
QString fold(QStringView text);
} // namespace CzechCollation
