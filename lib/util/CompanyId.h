#pragma once

#include <QString>

// The Czech company identification number (IČO): eight digits, the eighth a check digit of the first
// seven weighted 8 to 2. A shorter text is read with leading zeros ("123" is 00000123);
// a longer text is no valid number.
bool IsValidICO(const QString &ico);
