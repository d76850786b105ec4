#include "model/runtimeexceptionplus.h"
#include "platform/appidentity.h"
#include "platform/guardedapplication.h"
#include "valueeditor/wndvalueeditor.h"

#include <QLabel>

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    GuardedApplication::setApplicationName(App().AppName);
    GuardedApplication::setApplicationVersion(App().VersionString());
    GuardedApplication::setLogSink([](const QString &line) { RuntimeExceptionPlus::DebugLog(line); });
    // The lists' "Edit..." buttons open value editors from here on.
    WNDValueEditor::install();

    // The document windows are not built yet; say so plainly instead of showing nothing.
    QLabel placeholder(QStringLiteral("%1 %2\n\nThe widget document window is not available yet in this build.")
                           .arg(App().AppName, App().VersionString()));
    placeholder.setAlignment(Qt::AlignCenter);
    placeholder.setMinimumSize(420, 160);
    placeholder.setWindowTitle(App().AppName);
    placeholder.show();
    return app.exec();
}
