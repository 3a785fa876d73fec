#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Root of the program's own exceptions: a Czech message for the user, kept as QString.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A silent stop: the operation is abandoned and every caller up to the event loop lets it pass.
class EAbort : public Exception
{
public:
    EAbort();
};

[[noreturn]] void Abort();
