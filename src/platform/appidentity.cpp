/*
 * Composes the version text, locates the running executable and hands out a shared identity
 * object.
 */
#include "appidentity.h"

#include <QCoreApplication>

QString AppIdentity::VersionString() const
{
    QString text = QString::number(MajorVersion) + u'.' + QString::number(MinorVersion) + u'.'
                   + QString::number(BugVersion);
    if (StageCode == 1)
        text += u'a';
    else if (StageCode == 2)
        text += u'b';
    return text;
}

QFileInfo AppIdentity::ExecutableFile() const
{
    return QFileInfo(QCoreApplication::applicationFilePath());
}

const AppIdentity &App()
{
    // Built on the first call; later calls return the same object.
    static const AppIdentity identity;
    return identity;
}
