#include "runtimeexceptionplus.h"

#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QMutex>

namespace RuntimeExceptionPlus {

namespace {
QStringList &debugLogStore()
{
    static QStringList entries;
    return entries;
}
// A file is read on a worker thread while its window is built; both may log.
QMutex &debugLogLock()
{
    static QMutex lock;
    return lock;
}
} // namespace

QString stackTrace(const RuntimeException &exception)
{
    return exception.trail();
}

void stackTrace(RuntimeException &exception, const QString &trail)
{
    exception.setTrail(trail);
}

void Cascade(RuntimeException *exception, const QString &place)
{
    if (!exception)
        throw NilObjectException(QStringLiteral("Cascade was given no exception"));
    exception->setTrail(exception->trail() + QLatin1Char('\n') + place);
    // Raise the very object being handled, so its dynamic type survives; outside a handler the
    // best we can do is a copy of the base.
    if (std::current_exception())
        throw;
    throw *exception;
}

void DebugLog(const QString &message)
{
    qDebug().noquote() << message;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    const QString entry = QLatin1Char('[') + locale.toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ')
                          + locale.toString(now.time(), QLocale::LongFormat) + QLatin1String("] ") + message;
    const QMutexLocker locker(&debugLogLock());
    QStringList &entries = debugLogStore();
    entries.prepend(entry);
    while (entries.size() > kDebugLogSize)
        entries.removeLast();
}

QStringList mDebugLog()
{
    const QMutexLocker locker(&debugLogLock());
    return debugLogStore();
}

} // namespace RuntimeExceptionPlus
