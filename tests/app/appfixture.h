#pragma once

#include "app/app.h"
#include "mainwindow/wndmain.h"
#include "platform/windowregistry.h"
#include "typedvalues/preferences.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPair>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>

// One application object per process: the test program's main creates the App, as the program's
// start-up does, with the file types registered first and a home folder of its own so the
// preferences file of one test program never meets another's.
#define GIZMORA_APP_TEST_MAIN(TestClass)                                                             \
    int main(int argc, char **argv)                                                                  \
    {                                                                                                \
        QTemporaryDir home;                                                                          \
        qputenv("HOME", home.path().toLocal8Bit());                                                  \
        QStandardPaths::setTestModeEnabled(true);                                                    \
        App::registerFileTypes();                                                                    \
        class App app(argc, argv);                                                                   \
        TestClass test;                                                                              \
        return QTest::qExec(&test, argc, argv);                                                      \
    }

namespace AppFixture {

// Where the preferences are written when no file is there yet.
inline QString preferencesFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(::App().AppName + QLatin1Char('/') + Preferences::FileName());
}

inline void removePreferences()
{
    const QFileInfo file(preferencesFile());
    if (file.isDir())
        QDir(file.filePath()).removeRecursively();
    else
        QFile::remove(file.filePath());
    Preferences::MyDict.reset();
    Preferences::pLastError = 0;
}

// Closes and deletes every top-level window, without the program's quit rule.
inline void closeAllWindows()
{
    const bool rule = App::quitWithLastMainWindow();
    App::setQuitWithLastMainWindow(false);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<WNDMain *>(window) || window->isVisible()) {
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Pending checks of the quit rule run with the rule off.
    QCoreApplication::processEvents();
    App::setQuitWithLastMainWindow(rule);
}

// The file as a save leaves it: a save writes a new file in its place.
inline QPair<quint64, qint64> fileStamp(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {0, 0};
    return {quint64(status.st_ino), qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

inline QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace AppFixture

// A main window whose close guard the test decides, recording each time it is asked.
class GuardedMainWindow : public WNDMain
{
public:
    explicit GuardedMainWindow(QStringList *asked, QString name, bool staysOpen = false)
        : m_asked(asked), m_staysOpen(staysOpen)
    {
        setObjectName(std::move(name));
        setAttribute(Qt::WA_DeleteOnClose);
    }
    bool staysOpen() const { return m_staysOpen; }
    void setStaysOpen(bool on) { m_staysOpen = on; }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_asked)
            m_asked->append(objectName());
        if (m_staysOpen)
            event->ignore();
        else
            WNDMain::closeEvent(event);
    }

private:
    QStringList *m_asked;
    bool m_staysOpen;
};
