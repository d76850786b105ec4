#pragma once

#include "lists/ifvalueeditor.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"

#include <QCloseEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

// A value editor window with the editor's close guard: it first closes the editors opened from
// itself, then, while changed, asks whether to save its property ("Cancel" keeps it open).
// Every close it is asked for and every close it goes through is written to a shared log.
class GuardedEditor : public QWidget, public ifValueEditor
{
public:
    GuardedEditor(QWidget *opener, const QString &name, QStringList *log) : m_opener(opener), m_log(log)
    {
        setObjectName(name);
        setWindowTitle(name + QStringLiteral("[*]"));
        setAttribute(Qt::WA_DeleteOnClose);
        resize(240, 160);
    }

    void ShowMe(mCallBack *, QWidget *, const std::shared_ptr<cControlProperty> &,
                const std::shared_ptr<cWidgetControl> &, const QStringList &) override
    {
        show();
    }
    bool isEditing(const QWidget *, const std::shared_ptr<cWidgetControl> &,
                   const std::shared_ptr<cControlProperty> &) const override
    {
        return false;
    }
    bool CalledMyWindow(const QWidget *window) const override { return window && window == m_opener.data(); }
    QWidget *editorWindow() override { return this; }

    // What "Save" in the editor's question does (the real one reports the value to its opener).
    std::function<void()> onSave;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        m_log->append(QStringLiteral("ask %1%2").arg(objectName(), WindowRegistry::frontmost() == this ? QString() : QStringLiteral(" (behind)")));
        const QList<QWidget *> windows = WindowRegistry::frontToBack();
        for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
            auto *nested = dynamic_cast<ifValueEditor *>(*it);
            if (nested && nested->CalledMyWindow(this) && !(*it)->close())
                return;
        }
        if (isWindowModified()) {
            MessageBoxRequest request;
            request.message = QStringLiteral("Do you want to save changes to this Property before closing?");
            request.explanation = QStringLiteral("If you don't save, your changes will be lost. ");
            request.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
            request.sheet = true;
            request.parent = this;
            const int answer = userInteraction().showMessage(request);
            if (answer == 1)
                return;
            if (answer == 0 && onSave)
                onSave();
        }
        m_log->append(QStringLiteral("closed %1").arg(objectName()));
        event->accept();
    }

private:
    QPointer<QWidget> m_opener;
    QStringList *m_log;
};
