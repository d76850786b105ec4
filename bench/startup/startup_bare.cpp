// The floor of the start-up figures: a bare Qt window of the main window's size with a menu bar,
// three tabs and a tree, quitting once it has been painted.
#include "firstpaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QTreeWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char *title : {"&File", "&Edit", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title));
    auto *tabs = new QTabWidget;
    auto *tree = new QTreeWidget;
    tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    tabs->addTab(tree, QStringLiteral("Main Settings"));
    tabs->addTab(new QWidget, QStringLiteral("Widget Settings"));
    tabs->addTab(new QWidget, QStringLiteral("Controls"));
    window.setCentralWidget(tabs);
    window.resize(812, 854 + window.menuBar()->sizeHint().height());
    FirstPaint probe(&window, [&window] {
        window.close();
        QCoreApplication::exit(0);
    });
    window.show();
    return app.exec();
}
