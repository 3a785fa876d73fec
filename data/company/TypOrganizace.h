#pragma once

#include <QString>

// Organisation type letters, compared exactly in capitals: "H" household books, "J" and "C" single
// entry, "P", "N", "R" and "V" double entry.
bool IsTypJU(const QString &typOrganizace);
bool IsTypPU(const QString &typOrganizace);
// The display name by the first letter; "Neznámý typ účetnictví" for any other or an empty type.
QString TypOrganizaceName(const QString &typOrganizace);
