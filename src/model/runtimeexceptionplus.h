#pragma once

#include "platform/exceptions.h"

#include <QStringList>

// The exception trail and the debug log.
namespace RuntimeExceptionPlus {

// The trail of places an exception passed ("" when none).
QString stackTrace(const RuntimeException &exception);
void stackTrace(RuntimeException &exception, const QString &trail);

// Appends a line ending and the place to the exception's trail and raises the same exception
// object again. Call it as the last statement of a handler, with the exception it caught.
// A null exception raises NilObjectException instead.
[[noreturn]] void Cascade(RuntimeException *exception, const QString &place);

// Writes the message to the system's debug log and keeps a dated copy, newest first.
void DebugLog(const QString &message);

// The kept entries, newest first; at most kDebugLogSize.
QStringList mDebugLog();
constexpr int kDebugLogSize = 201;

} // namespace RuntimeExceptionPlus
