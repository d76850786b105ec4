// Gizmora's own start-up, quitting through its quit path once its first main window has been
// painted.
#include "firstpaint.h"

#include "app/app.h"
#include "mainwindow/wndmain.h"
#include "model/mwidgetcontrolhelper.h"

#include <memory>

int main(int argc, char *argv[])
{
    std::unique_ptr<FirstPaint> probe;
    const int code = App::run(argc, argv, [&probe](class App &app) {
        const QList<WNDMain *> windows = App::mainWindows();
        if (windows.isEmpty() || mWidgetControlHelper::pControlTypes.size() != 19) {
            std::fprintf(stderr, "no main window with the catalogues after start-up\n");
            std::exit(2);
        }
        probe = std::make_unique<FirstPaint>(windows.constFirst(), [&app] { app.Quit(); });
    });
    probe.reset();
    return code;
}
