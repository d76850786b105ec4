#pragma once

#include "platform/exceptions.h"

#include <QStringList>
#include <utility>

// The exception trail and the debug log.
namespace RuntimeExceptionPlus {

// The trail of places an exception passed ("" when none).
QString stackTrace(const RuntimeException &exception);
void stackTrace(RuntimeException &exception, const QString &trail);

// Appends a line ending and the place to the exception's trail and raises the same exception
// object again. Call it as the last statement of a handler, with the exception it caught.
// A null exception raises NilObjectException instead.
[[noreturn]] void Cascade(RuntimeException *exception, const QString &place);

// Writes the message to the system's debug log and keeps a dated copy, newest first; while a
// DebugLogCapture lives on this thread, it takes the message instead.
void DebugLog(const QString &message);
// Each message in order.
void DebugLog(const QStringList &messages);

// Holds what DebugLog is given on its thread while it lives, so that work split over threads can
// log in the order the same work done in one would have; what is not taken is logged at its end
// (to the capture it was made inside, if any).
class DebugLogCapture
{
public:
    DebugLogCapture();
    ~DebugLogCapture();
    DebugLogCapture(const DebugLogCapture &) = delete;
    DebugLogCapture &operator=(const DebugLogCapture &) = delete;

    QStringList take() { return std::exchange(m_messages, {}); }

private:
    friend void DebugLog(const QString &message);
    QStringList m_messages;
    DebugLogCapture *m_outer;
};

// The kept entries, newest first; at most kDebugLogSize.
QStringList mDebugLog();
constexpr int kDebugLogSize = 201;

} // namespace RuntimeExceptionPlus
