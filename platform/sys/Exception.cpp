/*
 * Builds m_utf8 from the stored message, so what() can return a lasting pointer.
 */
#include "platform/sys/Exception.h"

Exception::Exception(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{}

EAbort::EAbort()
    : Exception(QStringLiteral("Operation aborted"))
{}

void Abort()
{
    throw EAbort();
}
