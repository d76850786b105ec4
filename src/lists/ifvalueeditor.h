#pragma once

#include "model/ccontrolproperty.h"
#include "model/cwidgetcontrol.h"
#include "model/mcallback.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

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
    // "optionName" object; both nullptr for a widget setting, and false when only one of them is)
    // and the property's internal name equals the edited one's without regard to letter case.
    virtual bool isEditing(const QWidget *parent, const std::shared_ptr<cWidgetControl> &control,
                           const std::shared_ptr<cControlProperty> &property) const = 0;
    // True when the editor was opened from that window (a main window or another editor); a window
    // that has closed matches no editor, also when a new one takes its address.
    virtual bool CalledMyWindow(const QWidget *window) const = 0;
    // The editor's own window, to bring it to the front.
    virtual QWidget *editorWindow() = 0;
    // While the editor reports a save (its "ValueSet" is being handled), the value its property
    // held before that save; nothing at any other time. An opener whose rows share the property
    // object tells by it a save that changed nothing.
    virtual std::optional<QString> valueBeforeSave() const { return std::nullopt; }
};
