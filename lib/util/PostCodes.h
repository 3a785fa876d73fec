#pragma once

#include <QString>

// The state a postcode belongs to: "SK" for a Slovak postcode (its first character "0", "8" or "9"),
// "ČR" for one beginning with another digit, empty for any other.
QString StatOfPsc(const QString &psc);
// The start of an e-mail address proposed for a postcode: "@.sk" when it begins with "9", "@.cz" with
// another digit, "@" otherwise.
QString EmailOfPsc(const QString &psc);
