#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "platform/sys/Exception.h"

// The written and read forms of a document pack's values. Writing gives the one form a partner reads;
// reading is lenient: a value that does not convert reads as 0 (an invalid date or date-time as null),
// and every value is first stripped of XML white space. A number, though, that no number field keeps as
// written is never read as something else: it is refused, naming its element.

class EXmlPackValue : public Exception
{
public:
    using Exception::Exception;
};

// "0.00": two decimals, rounded half away from zero, "." whatever the locale, "-" before a negative.
QString FormatXmlAmount(double value);
// "yyyy-mm-dd"; a null date gives empty text.
QString FormatXmlDate(const QDate &date);
// "yyyy-mm-ddThh:nn:ss.zz" with at least two digits of milliseconds; a null value gives empty text.
QString FormatXmlDateTime(const QDateTime &moment);
QString FormatXmlInt(int value);
QString FormatXmlBool(bool value);

// XML white space (blank, tab, CR, LF) off both ends.
QString StripXmlWhiteSpace(const QString &text);
// Text that is no number reads as 0; a number that is not finite, lies beyond what a number field keeps
// or has more digits than a double keeps throws EXmlPackValue naming Element.
double ParseXmlAmount(const QString &text, const QString &element);
// Exactly ten characters, the digits by their places (the separators are not looked at).
QDate ParseXmlDate(const QString &text);
// At least 22 characters; date and time by their places, the fraction ignored.
QDateTime ParseXmlDateTime(const QString &text);
int ParseXmlInt(const QString &text);
