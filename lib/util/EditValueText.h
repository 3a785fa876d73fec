#pragma once

#include <QDateTime>
#include <QString>

// The texts of typed values in the edits of dialogs: numbers in the workstation's format, dates in its
// short date format, and display formats in the program's notation (",0.00", "dd/mm/yyyy").

// Trimmed, without thousands separators, "." and "," as the decimal separator where neither separator
// uses them; empty gives "0", a lone "-" gives "-0".
QString NormaliseNumberText(const QString &text);
// Digits, "+", "-", "E", "e" and the decimal separator only, and convertible (at most 63 characters).
bool IsNumberText(const QString &text);
// The value of a text that passes the number test after normalising; 0 otherwise.
double NumberTextValue(const QString &text);

// "0.00" decimals, a "," before the point groups thousands; an empty format gives the shortest text.
QString FormatDisplayFloat(const QString &format, double value);
// Delphi-style date-time pictures: d m y for the date, h n s for the time ("mm" after "h" also means
// minutes), "/" the workstation's date separator.
QString FormatDisplayDateTime(const QString &format, const QDateTime &value);

// The workstation's short date with a four-digit year; a date-time adds its time unless it is midnight.
QString DateToText(const QDate &date);
QString DateTimeToText(const QDateTime &value);
// The workstation's date, optionally followed by a time; false when the text is no date.
bool TryTextToDateTime(const QString &text, QDateTime &value);
