#pragma once

#include <QImage>
#include <QString>

// EAN-13 and EAN-8 bar codes: check digits, the bar modules and the printed picture with the digits
// under the bars.
namespace EanBarcode {
// The check digit of the 7 or 12 digits before it; -1 for any other text.
int CheckDigit(const QString &digits);
// 8 or 13 digits whose last one is the check digit of the others.
bool IsValid(const QString &text);
// The symbol from start guard to end guard as '1' (bar) and '0' (space) modules; empty when invalid.
QString Modules(const QString &text);
// The one-bit picture for a control of w × h screen pixels; a text that is no valid code shows
// "Čárový kód EAN" and the text instead of bars, an empty text a blank picture.
QImage Picture(const QString &text, int width, int height, bool showText);
} // namespace EanBarcode
