#pragma once

#include <QString>

class TDatabase;

// A Czech or Slovak VAT number in the European form: "123-45678901" → "CZ45678901",
// "1234567890/123" → "SK1234567890"; any other number stays as it is.
QString DicNaEvropsky(const QString &dic);
// Converts the VAT numbers of the domestic partners (country empty, "CR", "ČR", "CZ", "SR" or "SK") of
// the address book in one unit of work; the number of partners changed.
int UpravDICNaEvropsky(TDatabase &db, const QString &adresyTable);
