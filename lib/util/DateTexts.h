#pragma once

#include <QDateTime>
#include <QString>

// "hh:mm:ss" of a millisecond count; the hours are not wrapped at 24.
QString FormatElapsedMs(qint64 ms);

// "yyyy-mm-ddThh:nn:ss+hh:mm": the date and time of D as they stand, followed by the given offset
// from universal time.
QString DateTimeToIsoText(const QDateTime &d, int offsetHours, int offsetMinutes);

// The local time of such a text, read at fixed positions: 10:20:30+01:00 is 09:20:30 universal time.
// A text without an offset is local time as written, "Z" universal time. A date or time out of range
// throws EConvertError.
QDateTime IsoTextToDateTime(const QString &s);
