#pragma once

#include "mainwindow/wndmain.h"
#include "catalogue/controltypes.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/recordinginteraction.h"

#include "platform/windowregistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QPair>
#include <QTest>
#include <memory>

// Records the handler of every routed event of every main window, in order.
struct RouteRecorder
{
    RouteRecorder()
    {
        WNDMain::setRouteObserver([this](const WNDMain *window, const QString &handler) {
            calls.append({window, handler});
            if (window)
                controlsAtCall.append(int(window->controlNames().size()));
        });
    }
    ~RouteRecorder() { WNDMain::setRouteObserver(nullptr); }
    RouteRecorder(const RouteRecorder &) = delete;
    RouteRecorder &operator=(const RouteRecorder &) = delete;

    QStringList handlersOf(const WNDMain *window) const
    {
        QStringList result;
        for (const auto &[w, handler] : calls)
            if (w == window)
                result.append(handler);
        return result;
    }
    int count(const WNDMain *window, const QString &handler) const
    {
        return int(handlersOf(window).count(handler));
    }
    void clear()
    {
        calls.clear();
        controlsAtCall.clear();
    }

    QList<QPair<const WNDMain *, QString>> calls;
    QList<int> controlsAtCall; // how many controls the window had when each handler ran
};

// A rectangle of a control in the content area's coordinates.
inline QRect contentRect(const WNDMain &window, const QWidget *control)
{
    return QRect(control->mapTo(window.contentArea(), QPoint(0, 0)), control->size());
}

// Resizes a shown window's content area and waits until the controls follow.
inline bool resizeShown(WNDMain &window, const QSize &size)
{
    window.resizeContent(size);
    return QTest::qWaitFor([&] { return window.contentArea()->size() == size; }, 2000);
}

// Shows the window and makes it the frontmost, active one.
inline bool bringForward(QWidget *window)
{
    WindowRegistry::bringToFront(window);
    return QTest::qWaitForWindowActive(window);
}

inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Points the user's home at a folder of the test's own, with a documents folder, where a save
// dialog opens when it has nowhere better to start. Returns that documents folder.
inline QString useOwnHome(const QString &home)
{
    const QString documents = home + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    return documents;
}

// Every main window a test left behind.
inline void deleteMainWindows()
{
    QList<QPointer<WNDMain>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<WNDMain *>(w))
            windows.append(main);
    qDeleteAll(windows);
}
