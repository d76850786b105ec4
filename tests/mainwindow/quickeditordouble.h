#pragma once

#include "lists/callbackref.h"
#include "lists/ifvalueeditor.h"
#include "platform/graffitisyntaxeditor.h"
#include "valueeditor/wndvalueeditor.h"

#include <Qsci/qsciscintilla.h>
#include <QPointer>
#include <QStackedWidget>
#include <QTreeWidget>
#include <type_traits>

// The opener queries for a value editor that does not answer them itself yet.
template <typename Editor, bool = std::is_base_of_v<ifValueEditor, Editor>>
class WithOpenerQueries : public Editor, public ifValueEditor
{
public:
    void ShowMe(mCallBack *, QWidget *, const std::shared_ptr<cControlProperty> &,
                const std::shared_ptr<cWidgetControl> &, const QStringList &) override
    {
    }
    bool isEditing(const QWidget *, const std::shared_ptr<cWidgetControl> &,
                   const std::shared_ptr<cControlProperty> &) const override
    {
        return false;
    }
    QWidget *editorWindow() override { return this; }
};

template <typename Editor>
class WithOpenerQueries<Editor, true> : public Editor
{
};

// A real value editor on a code page, opened for a given window and reporting to a given opener.
class QuickEditor : public WithOpenerQueries<WNDValueEditor>
{
public:
    QuickEditor(QWidget *openedFor, mCallBack *opener, int page, const QString &code)
        : m_openedFor(openedFor)
    {
        mcaller = CallBackRef(opener);
        PagePanel1()->setCurrentIndex(page);
        if (GraffitiSyntaxEditor *editor = codeEditor())
            loadCodeText(editor, code);
        show();
        setWindowModified(false);
    }

    bool CalledMyWindow(const QWidget *window) const override { return window && m_openedFor == window; }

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
    // The "Create Quick Control" button's request.
    void requestQuickControl() { PBCreateQuickControl_Action(PBCreateQuickControl()); }
    QStringList variables() const
    {
        QStringList names;
        for (int i = 0; i < LSTVariables()->topLevelItemCount(); ++i)
            names << LSTVariables()->topLevelItem(i)->text(0);
        return names;
    }

private:
    QPointer<QWidget> m_openedFor;
};
