#pragma once

#include "model/ccontrolproperty.h"
#include "model/cwidgetcontrol.h"
#include "model/mcallback.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

// What the lists need of a value editor window: open it on a property, and ask whether it already
// edits a property for a given window. The value editor window implements it; tests use a double.
class ifValueEditor
{
public:
    virtual ~ifValueEditor() = default;

    // Called once on a new editor: keeps the property object itself, the control (nullptr for a
    // widget setting) and the caller, records the parent window, loads the value and shows itself.
    virtual void ShowMe(mCallBack *caller, QWidget *parent, const std::shared_ptr<cControlProperty> &property,
                        const std::shared_ptr<cWidgetControl> &control, const QStringList &variables) = 0;
    // True when parent is the window recorded by ShowMe, the control is the edited one (same
    // "optionName" object; not compared when either control is nullptr) and the property's
    // internal name equals the edited one's without regard to letter case.
    virtual bool isEditing(const QWidget *parent, const std::shared_ptr<cWidgetControl> &control,
                           const std::shared_ptr<cControlProperty> &property) const = 0;
    // The editor's own window, to bring it to the front.
    virtual QWidget *editorWindow() = 0;
};

namespace ValueEditors {

// Makes a new, not yet shown value editor window (owned by itself: it deletes itself on closing).
using Factory = std::function<ifValueEditor *()>;

// Installed by the value editor at start-up, and by tests.
void setFactory(Factory factory);
// A new editor, or nullptr when no factory is installed.
ifValueEditor *create();
// The open value editors, front window first as far as the platform tells.
QList<ifValueEditor *> openEditors();

} // namespace ValueEditors

// An opener held so that a message to a list or window that has closed is dropped: openers that
// are QObjects are guarded by a QPointer.
class CallBackRef
{
public:
    CallBackRef() = default;
    explicit CallBackRef(mCallBack *caller);

    // The opener, or nullptr when there is none or it has been destroyed.
    mCallBack *get() const;
    explicit operator bool() const { return get() != nullptr; }
    // Sends the message when the opener is still there; false otherwise.
    bool SendMessage(const QString &message, const QVariant &payload) const;

private:
    mCallBack *m_caller = nullptr;
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};
