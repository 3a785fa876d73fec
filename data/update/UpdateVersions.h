#pragma once

#include <QString>

#include <array>

// Version texts a.b.c.d of program modules and the rules that decide which modules an update offers.

using VersionNumbers = std::array<int, 4>;

// Splits at every "." into at most four numbers, missing parts 0 (the empty text is 0.0.0.0); a part
// that is not a whole number throws.
VersionNumbers ParseVersionText(const QString &text);
// a.b.c.d gives "a,b,c+1,d".
QString MakeNewVersionText(const QString &versionText);

// Whether the server's module version is offered over the installed one. The major numbers must agree;
// with testMinor a higher minor number also counts, else only a higher release of the same minor.
// The build number is never compared.
bool IsModuleOffered(const QString &localVersion, const QString &serverVersion, bool testMinor);
