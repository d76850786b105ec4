/*
 * Catches what an event handler throws, at the point where Qt delivers each event. notify() hands
 * the exception to reportEscapedException(), which turns it into one text, logs it and then shows
 * it to the user.
 */
#include "guardedapplication.h"

#include "exceptions.h"
#include "userinteraction.h"

#include <QDebug>

namespace {
std::function<void(const QString &)> &logSink()
{
    // Being local, the sink is built at its first use, so it can be set or called before the
    // application object exists.
    static std::function<void(const QString &)> sink = [](const QString &line) { qWarning().noquote() << line; };
    return sink;
}
} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void GuardedApplication::setLogSink(std::function<void(const QString &)> sink)
{
    logSink() = std::move(sink);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportEscapedException(std::current_exception());
    }
    // After an exception the event counts as not handled.
    return false;
}

void GuardedApplication::reportEscapedException(std::exception_ptr error)
{
    QString text;
    try {
        // Thrown again so that the handlers below can sort it by type; the pointer must not be
        // null. RuntimeException comes before its base std::exception, or its type name, number
        // and trail would be lost.
        std::rethrow_exception(error);
    } catch (const RuntimeException &e) {
        text = e.typeName() + QStringLiteral(": ") + e.Message;
        if (e.ErrorNumber != 0)
            text += QStringLiteral(" (error %1)").arg(e.ErrorNumber);
        if (!e.trail().isEmpty())
            text += e.trail();
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown exception");
    }
    logSink()(QStringLiteral("Unhandled exception: ") + text);
    userInteraction().message(QStringLiteral("An unexpected error occurred."),
                              QStringLiteral("The action could not be completed: %1\n\nYour open widgets are "
                                             "unaffected; save your work before continuing.")
                                  .arg(text),
                              {}, nullptr, MessageBoxRequest::Icon::Stop);
}
