/*
 * Keeps a failure's message and number; what() returns UTF-8 bytes that stay valid until its next
 * call.
 */
#include "exceptions.h"

RuntimeException::RuntimeException(const QString &message, int errorNumber)
    : Message(message), ErrorNumber(errorNumber)
{
}

RuntimeException::~RuntimeException() = default;

const char *RuntimeException::what() const noexcept
{
    m_what = Message.toUtf8();
    return m_what.constData();
}
