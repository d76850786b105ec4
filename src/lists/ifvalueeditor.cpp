/*
 * Keeps the factory that makes value editors, lists the editors now open, and passes messages to a
 * caller that may have been destroyed meanwhile. setFactory() and create() share one
 * function-local static; CallBackRef sets its guard at construction and consults it again for each
 * message.
 */
#include "ifvalueeditor.h"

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
    return factory ? factory() : nullptr;
}

QList<ifValueEditor *> openEditors()
{
    QList<ifValueEditor *> editors;
    QWidget *active = QApplication::activeWindow();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        // ifValueEditor is no QWidget itself, so this casts across to the window's other base;
        // null means another kind of window.
        auto *editor = dynamic_cast<ifValueEditor *>(w);
        if (!editor || !w->isVisible())
            continue;
        if (w == active)
            editors.prepend(editor);
        else
            editors.append(editor);
    }
    return editors;
}

} // namespace ValueEditors

CallBackRef::CallBackRef(mCallBack *caller) : m_caller(caller)
{
    if (auto *object = dynamic_cast<QObject *>(caller)) {
        m_guard = object;
        m_guarded = true;
    }
}

mCallBack *CallBackRef::get() const
{
    // A null guard means a destroyed caller only if one was set: a caller that is no QObject
    // leaves m_guarded false and is returned as given.
    if (m_guarded && m_guard.isNull())
        return nullptr;
    return m_caller;
}

bool CallBackRef::SendMessage(const QString &message, const QVariant &payload) const
{
    mCallBack *caller = get();
    return caller ? caller->SendMessage(message, payload) : false;
}
