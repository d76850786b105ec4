#pragma once

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

// The application's identity and version data, fixed when the program starts; readable from unit
// tests without building the application shell.
struct AppIdentity
{
    QString ApplicationIdentifier = QStringLiteral("app.gizmora.WidgetEditor");
    QString AppName = QStringLiteral("Gizmora");

    qint64 MajorVersion = 1;
    qint64 MinorVersion = 0;
    qint64 BugVersion = 0;
    qint64 NonReleaseVersion = 17; // the build number; never part of the version text
    qint64 StageCode = 2;          // 1 alpha, 2 beta, anything else a final release
    QString LongVersion = QStringLiteral("Gizmora 1.0.0b, copyright 2025-2026 Gizmora. All rights reserved.");
    QString ShortVersion = QStringLiteral("10");
    QString PackageInfo = QStringLiteral("Gizmora for Quorvel");

    // "1.0.0" with "a" added for stage 1 and "b" for stage 2; composed afresh on every call.
    QString VersionString() const;
    // The running program's executable file.
    QFileInfo ExecutableFile() const;
};

const AppIdentity &App();
