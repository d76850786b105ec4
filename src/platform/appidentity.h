#pragma once

#include <QFileInfo>
#include <QString>

// The application's identity, fixed when the program starts; readable from unit tests without
// building the application shell.
struct AppIdentity
{
    QString ApplicationIdentifier = QStringLiteral("app.gizmora.WidgetEditor");
    QString AppName = QStringLiteral("Gizmora");
    int MajorVersion = 1;
    int MinorVersion = 0;
    int BugVersion = 0;
    int NonReleaseVersion = 17; // the build number
    QString StageCode = QStringLiteral("beta");

    QString versionText() const;
    // The running program's executable file.
    QFileInfo ExecutableFile() const;
};

const AppIdentity &App();
