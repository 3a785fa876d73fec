#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// The conversions between the values the rules work with and those fields hold and SQL binds: a blank
// text and an invalid date are null, as the tables store them.

// Null for an empty text, else the text.
QVariant BlankAsNull(const QString &text);
// The empty text for null, else the value as text.
QString TextOf(const QVariant &value);
// The invalid date for null, else the value as a date.
QDate DateOf(const QVariant &value);
// The date of a stored ISO text (its first ten characters); the invalid date for null or another text.
QDate IsoDateOf(const QVariant &value);
// The ISO text of a date, as date columns store it; null for the invalid date.
QVariant IsoDate(const QDate &date);
