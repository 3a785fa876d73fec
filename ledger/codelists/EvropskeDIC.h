#pragma once

#include <QString>

class TdmL;

// The VAT numbers of Czech and Slovak partners in the European form, with the country prefix.

// The European form of a partner's VAT number: "123-45678901" becomes "CZ45678901", "1234567890/123"
// becomes "SK1234567890"; the shape of the number chooses the prefix. Partners of other countries and
// numbers of any other shape keep theirs.
QString EvropskeDIC(const QString &stat, const QString &dic);
// Converts every partner of the module's address book; the rules of the address book do not run and
// its filter, confirmations and current record are as they were afterwards.
void UpravDICNaEvropsky(TdmL &dm);
