#pragma once

#include "lists/callbackref.h"
#include "lists/ifvalueeditor.h"

#include <QWidget>

// A value editor window that records what it was given and answers isEditing as the real one.
class ValueEditorDouble : public QWidget, public ifValueEditor
{
public:
    void ShowMe(mCallBack *caller, QWidget *parent, const std::shared_ptr<cControlProperty> &property,
                const std::shared_ptr<cWidgetControl> &control, const QStringList &variables) override
    {
        m_caller = CallBackRef(caller);
        m_parent = parent;
        m_property = property;
        m_control = control;
        m_variables = variables;
        ++shown;
        setAttribute(Qt::WA_DeleteOnClose);
        show();
    }

    bool isEditing(const QWidget *parent, const std::shared_ptr<cWidgetControl> &control,
                   const std::shared_ptr<cControlProperty> &property) const override
    {
        if (!parent || parent != m_parent.data() || !property || !m_property)
            return false;
        // A widget setting's editor is not the editor of a control property of the same name.
        if (bool(control) != bool(m_control))
            return false;
        if (control && m_control) {
            const auto a = control->GetPropertyByInternalName("optionName");
            const auto b = m_control->GetPropertyByInternalName("optionName");
            if (a != b)
                return false;
        }
        return property->internalName.compare(m_property->internalName, Qt::CaseInsensitive) == 0;
    }

    bool CalledMyWindow(const QWidget *window) const override
    {
        return window && window == m_parent.data();
    }

    QWidget *editorWindow() override
    {
        ++raised;
        return this;
    }

    // What saving does: write the value into the property, then tell the opener.
    bool save(const QString &value)
    {
        m_property->value = value;
        CallBackDictionary entries;
        entries.insert("Control", QVariant::fromValue(m_control));
        entries.insert("Property", QVariant::fromValue(m_property));
        return m_caller.SendMessage("ValueSet", QVariant::fromValue(entries));
    }

    CallBackRef m_caller;
    QPointer<QWidget> m_parent;
    std::shared_ptr<cControlProperty> m_property;
    std::shared_ptr<cWidgetControl> m_control;
    QStringList m_variables;
    int shown = 0;
    int raised = 0;
};
