#pragma once

#include "model/ccontrolproperty.h"
#include "codeeditor/graffitisyntaxeditor.h"
#include "valueeditor/wndvalueeditor.h"

#include <Qsci/qsciscintilla.h>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

// A value editor opened as an "Edit..." button opens one: on a value of the given type, for the
// window given as its parent, reporting to the given opener. The test reaches its code and
// variables and presses its buttons.
class QuickEditor : public WNDValueEditor
{
public:
    using WNDValueEditor::_FileSave_Action;

    QuickEditor(QWidget *openedFor, mCallBack *opener, qint64 type, const QString &value)
    {
        // Closing must not delete an object the test owns.
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto property = std::make_shared<cControlProperty>();
        property->internalName = QStringLiteral("HTMLCode");
        property->setDisplayName(QStringLiteral("HTML Code"));
        property->Type = type;
        property->value = value;
        ShowMe(opener, openedFor, property, nullptr, QStringList());
    }

    // On a property of a control, as a control list's "Edit..." opens it.
    QuickEditor(QWidget *openedFor, mCallBack *opener, const std::shared_ptr<cControlProperty> &property,
                const std::shared_ptr<cWidgetControl> &control)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        ShowMe(opener, openedFor, property, control, QStringList());
    }

    GraffitiSyntaxEditor *codeEditor() const
    {
        switch (PagePanel1()->currentIndex()) {
        case 4: return gseScriptCode();
        case 5: return gseHTMLCode();
        case 6: return gseCSSCode();
        default: return nullptr;
        }
    }
    // Selects length characters from start (plain ASCII code) in the page's editor.
    void select(int start, int length)
    {
        codeEditor()->editor()->SendScintilla(QsciScintilla::SCI_SETSEL, start, start + length);
    }
    // The "Create Quick Control" button.
    void requestQuickControl() { PBCreateQuickControl()->click(); }
    QStringList variables() const
    {
        QStringList names;
        for (int i = 0; i < LSTVariables()->topLevelItemCount(); ++i)
            names << LSTVariables()->topLevelItem(i)->text(0);
        return names;
    }
};
