#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <ostream>

// Readable Qt values in GoogleTest failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QDate &d, std::ostream *os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const QDateTime &d, std::ostream *os)
{
    *os << d.toString(Qt::ISODateWithMs).toStdString();
}
inline void PrintTo(QChar ch, std::ostream *os)
{
    *os << '\'' << QString(ch).toStdString() << "' U+" << std::hex << static_cast<unsigned>(ch.unicode()) << std::dec;
}
