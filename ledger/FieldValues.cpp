/*
 * Converts between plain texts or dates and nullable field values, without any shared state.
 */
#include "ledger/FieldValues.h"

QVariant BlankAsNull(const QString &text)
{
    return text;
}

QString TextOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QDate DateOf(const QVariant &value)
{
    return value.isNull() ? QDate() : value.toDate();
}

QDate IsoDateOf(const QVariant &value)
{
    // The cut drops a time part standing after the date.
    return value.isNull() ? QDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
}

QVariant IsoDate(const QDate &date)
{
    return date;
}
