#pragma once

#include <QApplication>
#include <functional>

// No exception may reach Qt's event loop: Qt would end the process and every open widget with it.
// The boundary logs the failure with its trail and tells the user.
class GuardedApplication : public QApplication
{
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Where the boundary writes its log line; the debug log once the program has started.
    static void setLogSink(std::function<void(const QString &)> sink);
    // Reports an exception that escaped a handler; used by notify and by tests.
    static void reportEscapedException(std::exception_ptr error);
};
