#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// The conversions between the values the rules work with and those fields hold: a blank text and an
// invalid date are null, as the tables store them. A bound parameter needs none of them: the data layer
// binds a blank text and an invalid date as null and a date as its ISO text.

// The text as a value to bind. The layer turns a blank into null itself; older callers still pass
// through here until they bind the text directly.
QVariant BlankAsNull(const QString &text);
// The empty text for null, else the value as text.
QString TextOf(const QVariant &value);
// The invalid date for null, else the value as a date.
QDate DateOf(const QVariant &value);
// The date of a stored ISO text (its first ten characters); the invalid date for null or another text.
QDate IsoDateOf(const QVariant &value);
// The date as a value to bind (the layer writes the ISO text date columns store, null for the invalid
// date). Older callers still pass through here until they bind the date directly.
QVariant IsoDate(const QDate &date);
