#pragma once

#include "catalogue/controltypes.h"
#include "lists/describedwindowoptions.h"
#include "lists/clstcontroleditor.h"
#include "model/econtroltype.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/recordinginteraction.h"

#include <QVBoxLayout>
#include <QWidget>
#include <memory>

// The control list's protected handlers, reachable from the tests.
class TestControlList : public cLSTControlEditor
{
public:
    using cLSTControlEditor::cLSTControlEditor;
    using cLSTControlEditor::CellBackgroundPaint;
    using cLSTControlEditor::CellTextPaint;
    using cLSTControlEditor::DeleteKey;
    using cLSTControlEditor::DragReorderRows;
    using cLSTControlEditor::GetButtonCaption;
};

// A window holding one control list, with the user answered by a recording double.
struct ListWindow
{
    ListWindow()
    {
        mWidgetControlHelper::LoadControlTypes();
        window.setWindowTitle(QStringLiteral("Widget[*]"));
        auto *layout = new QVBoxLayout(&window);
        list = new TestControlList(&window);
        layout->addWidget(list);
        window.resize(500, 600);
    }

    void show()
    {
        window.show();
        window.activateWindow();
    }

    // A new control of the type with every property value emptied, then the given values set.
    static std::shared_ptr<cWidgetControl> bareControl(qint64 type, const QList<std::pair<QString, QString>> &values = {})
    {
        std::shared_ptr<cWidgetControl> control = mWidgetControlHelper::CreateControl(type);
        for (const auto &property : control->properties)
            property->value.clear();
        for (const auto &[name, value] : values)
            control->SetPropertyValue(name, value);
        return control;
    }

    static QString optionNameOf(const std::shared_ptr<cWidgetControl> &control)
    {
        const auto p = control ? control->GetPropertyByInternalName(QStringLiteral("optionName")) : nullptr;
        return p ? p->value : QStringLiteral("<none>");
    }

    // The row of the named property among the expanded rows of the control at controlRow, or -1.
    int propertyRow(int controlRow, const QString &internalName) const
    {
        for (int r = controlRow + 1; r < list->ListCount() && list->RowDepth(r) > 0; ++r)
            if (list->propertyAt(r)->internalName == internalName)
                return r;
        return -1;
    }

    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < list->ListCount(); ++row)
            names << list->Cell(row, 0);
        return names;
    }

    QStringList optionNames() const
    {
        QStringList names;
        for (const auto &control : list->GetAllControls())
            names << optionNameOf(control);
        return names;
    }

    RecordingInteraction user;
    ScopedInteraction scope{&user};
    QWidget window;
    TestControlList *list = nullptr;
};

// Presses the "Edit..." button of a row of the list.
inline void pressEdit(MegaListbox *list, int row)
{
    emit list->ListButtonAction(list->Buts.first(), row);
}

// Opens the rows of the control at controlRow and gives the row of its property of that internal
// name, -1 for none.
inline int openedPropertyRow(cLSTControlEditor *list, int controlRow, const QString &internalName)
{
    list->setExpanded(controlRow, true);
    for (int r = controlRow + 1; r < list->ListCount() && list->RowDepth(r) > list->RowDepth(controlRow); ++r)
        if (list->propertyAt(r) && list->propertyAt(r)->internalName == internalName)
            return r;
    return -1;
}
