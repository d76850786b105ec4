/*
 * Answers a few questions about the system and the running program, three of which can be
 * overridden. Each override is a std::function kept in a static behind an accessor; its setter
 * assigns through the returned reference. The matching query calls that function when it is set,
 * and otherwise asks Qt or returns a fixed value.
 */
#include "mbs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QOperatingSystemVersion>
#include <QStyle>
#include <QStyleHints>

namespace Mbs {

namespace {

// Being local to the function, the static is built on first use, so a setter called during another
// file's static initialisation still finds it ready.
std::function<SystemVersion()> &versionSource()
{
    static std::function<SystemVersion()> source;
    return source;
}

std::function<double()> &doubleClickSource()
{
    static std::function<double()> source;
    return source;
}

std::function<int()> &scrollerSource()
{
    static std::function<int()> source;
    return source;
}

} // namespace

SystemVersion systemVersion()
{
    if (versionSource())
        return versionSource()();
#ifdef Q_OS_MACOS
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    return SystemVersion{current.majorVersion(), current.minorVersion(), current.microVersion()};
#else
    return SystemVersion{11, 0, 0};
#endif
}

void setSystemVersionSource(std::function<SystemVersion()> source)
{
    versionSource() = std::move(source);
}

double doubleClickInterval()
{
    if (doubleClickSource())
        return doubleClickSource()();
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0.4; // Qt's default interval when there is no GUI to ask
    // Dividing by 1000.0 turns milliseconds into fractional seconds: 400 gives 0.4, where integer
    // division would give 0.
    return QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
}

void setDoubleClickIntervalSource(std::function<double()> source)
{
    doubleClickSource() = std::move(source);
}

int preferredScrollerStyle()
{
    if (scrollerSource())
        return scrollerSource()();
    // Styles belong to QApplication, so a plain QGuiApplication also gets 0 here.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return 0;
    return QApplication::style()->styleHint(QStyle::SH_ScrollBar_Transient) ? 1 : 0;
}

void setScrollerStyleSource(std::function<int()> source)
{
    scrollerSource() = std::move(source);
}

QString processName()
{
    if (!QCoreApplication::instance())
        return QString();
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString unixPath(const QFileInfo &file)
{
    if (file.filePath().isEmpty())
        return QString();
    return file.absoluteFilePath();
}

} // namespace Mbs
