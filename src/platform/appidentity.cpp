#include "appidentity.h"

#include <QCoreApplication>

QString AppIdentity::versionText() const
{
    return QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion);
}

QFileInfo AppIdentity::ExecutableFile() const
{
    return QFileInfo(QCoreApplication::applicationFilePath());
}

const AppIdentity &App()
{
    static const AppIdentity identity;
    return identity;
}
