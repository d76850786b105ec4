#pragma once

#include <QFileInfo>
#include <QString>
#include <functional>

// Stand-ins for the few system queries the program took from the MBS plug-in kit. Each query
// can be answered by a test instead of the system (pass an empty function to go back).
namespace Mbs {

struct SystemVersion
{
    int major = 0;
    int minor = 0;
    int bugFix = 0;
};

// The real version on macOS. Elsewhere a modern system is reported: Qt draws modern colours
// and scroll bars there.
SystemVersion systemVersion();
void setSystemVersionSource(std::function<SystemVersion()> source);

// The system's double-click interval in seconds.
double doubleClickInterval();
void setDoubleClickIntervalSource(std::function<double()> source);

// The system's preferred scroll-bar style: 1 for overlay (transient) scroll bars, else 0.
int preferredScrollerStyle();
void setScrollerStyleSource(std::function<int()> source);

// The running process's name.
QString processName();

// The POSIX path of a file item; empty for an item without a path.
QString unixPath(const QFileInfo &file);

} // namespace Mbs
