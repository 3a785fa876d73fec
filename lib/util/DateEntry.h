#pragma once

#include "lib/util/DatePictures.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Lenient reading of a typed date: parts left out are taken from a base date (usually today), so
// "20" is the 20th of the base month and "2.5" the 2nd of May of the base year. Digits may run
// together ("0205"); any of the date separator characters separates.

// A two- or one-digit year text as a full year, by the two-digit-year window of the date routines.
int ExpandYear(const QString &text, int currentYear);
// Null for a blank text or a text without a date, else the date of ParseDateLenient.
QVariant DateTextToVariant(const QString &text, const QDate &baseDate);
// A null date when the text holds no digit; throws EConvertError for an impossible date.
QDate ParseDateLenient(const QString &text, const QDate &baseDate);
QDate ParseDateLenient(const QString &text, const QDate &baseDate, TDateOrder order, int currentYear);
