#pragma once

#include "listbox/megalistbox.h"
#include "model/mcallback.h"
#include "codeeditor/graffitisyntaxeditor.h"
#include "valueeditor/wndvalueeditor.h"

#include <QApplication>
#include <QList>
#include <QObject>
#include <QStackedWidget>
#include <QTest>
#include <QVariant>
#include <memory>

// A value editor whose page state a test sets up itself, with the window's own loading steps.
class PageEditor : public WNDValueEditor
{
public:
    using WNDValueEditor::appendFileRow;
    using WNDValueEditor::isFileRow;
    using WNDValueEditor::JustOpened;
    using WNDValueEditor::loadCodeText;
    using WNDValueEditor::mcaller;
    using WNDValueEditor::PBAddControl_Action;

    // The editor of a code page (4 to 6), else nullptr.
    GraffitiSyntaxEditor *codeEditor(int page) const
    {
        switch (page) {
        case 4: return gseScriptCode();
        case 5: return gseHTMLCode();
        case 6: return gseCSSCode();
        default: return nullptr;
        }
    }
};

// Opens an editor on a page the way opening does: the page, its code loaded, shown and active,
// the editors' own opening run, and no unsaved changes.
inline std::unique_ptr<PageEditor> openOnPage(int page, const QString &code = QString())
{
    auto w = std::make_unique<PageEditor>();
    w->PagePanel1()->setCurrentIndex(page);
    if (GraffitiSyntaxEditor *editor = w->codeEditor(page))
        w->loadCodeText(editor, code);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    QCoreApplication::processEvents();
    w->setWindowModified(false);
    return w;
}

// An opener that keeps every message it is sent.
class RecordingOpener : public QObject, public mCallBack
{
public:
    struct Message
    {
        QString name;
        QVariant payload;
    };
    QList<Message> messages;

    bool SendMessage(const QString &message, const QVariant &payload) override
    {
        messages.append({message, payload});
        return false;
    }
};
