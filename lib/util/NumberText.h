#pragma once

#include <QString>

// Numbers as texts: conversions that answer 0 instead of failing, the next document or code number,
// and the check digit rule of Czech bank account numbers. Texts follow the workstation's number
// format (QLocale()).

// The shortest text of X with up to 15 significant digits and the workstation's decimal separator,
// without thousands separators.
QString FloatToStr(double x);
// X with DECIMALS decimals and the workstation's decimal separator, without thousands separators,
// right-aligned to WIDTH characters (the "%*.*f" of the program's lists and messages).
QString FormatFixed(double x, int width, int decimals);

bool IsIntegerText(const QString &s);
// The text parses as a number once every thousands separator and every blank is removed.
bool IsFloatText(const QString &s);

// S trimmed and without thousands separators as a number; 0 when it is not one.
double StrToFloatZero(const QString &s);
// The integer of S; 0 when it is not one.
int StrToIntZero(const QString &s);

// The next number or code: PF0099 gives PF0100, A-9 gives B-0, ZZ gives 1AA, x/ gives y/, '' gives 1.
QString IncNumberText(const QString &s);

// Digits weighted from the last one leftwards by 1, 2, 4, 8, ... sum to a multiple of 11. Any
// character that is not a digit makes it false; an empty text is valid. The prefix and the number of
// an account are checked separately.
bool IsValidBankAccountNo(const QString &digits);
