/*
 * Holds the installed editor factory in a function-local static, makes editors through it, and
 * collects the visible editor windows from the application's top-level widgets.
 */
#include "valueeditors.h"

#include <QApplication>

namespace {

ValueEditors::Factory &factoryStore()
{
    static ValueEditors::Factory factory;
    return factory;
}

} // namespace

namespace ValueEditors {

void setFactory(Factory factory)
{
    factoryStore() = std::move(factory);
}

ifValueEditor *create()
{
    const Factory &factory = factoryStore();
    // Calling an empty std::function would throw, so without a factory the result is null.
    return factory ? factory() : nullptr;
}

QList<ifValueEditor *> openEditors()
{
    QList<ifValueEditor *> editors;
    QWidget *active = QApplication::activeWindow();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        auto *editor = dynamic_cast<ifValueEditor *>(w);
        if (!editor || !w->isVisible())
            continue;
        // With editors A, B and C open and C active, the list is C, A, B.
        if (w == active)
            editors.prepend(editor);
        else
            editors.append(editor);
    }
    return editors;
}

} // namespace ValueEditors
