#pragma once

#include "dialogs/searchablewindow.h"
#include "model/mcallback.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <functional>

// An opener that records every message it gets and answers from a queue (false when empty).
class RecordingCaller : public QWidget, public mCallBack
{
public:
    struct Received
    {
        QString name;
        QVariant payload;
    };

    bool SendMessage(const QString &message, const QVariant &payload) override
    {
        received.append({message, payload});
        if (onMessage)
            onMessage(message, payload);
        return answers.isEmpty() ? false : answers.takeFirst();
    }

    QList<Received> received;
    QList<bool> answers;
    std::function<void(const QString &, const QVariant &)> onMessage;
};

// A window the Find window can search: records each text and answers as told.
class SearchableTestWindow : public QWidget, public searchableWindow
{
public:
    explicit SearchableTestWindow(bool found = false) : answer(found) { resize(200, 100); }

    bool Search(const QString &text) override
    {
        searches << text;
        return answer;
    }

    QStringList searches;
    bool answer = false;
};

// Shows the window and makes it the active, frontmost one.
inline bool bringForward(QWidget *window)
{
    WindowRegistry::bringToFront(window);
    return QTest::qWaitForWindowActive(window);
}

// Runs the deletions that closing windows left queued.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// What keeps the dialog from being a sheet of the owner (modal to it, stacked over it) with the
// keys in the field and its whole text selected; empty when nothing does.
inline QString notASheetOf(const QDialog *dialog, const QWidget *owner, const QLineEdit *field)
{
    QStringList problems;
    if (dialog->parentWidget() != owner)
        problems << QStringLiteral("another parent");
    if (dialog->windowModality() != Qt::WindowModal)
        problems << QStringLiteral("not window-modal");
    if (!dialog->windowHandle() || dialog->windowHandle()->transientParent() != owner->windowHandle())
        problems << QStringLiteral("not stacked over its owner");
    if (QApplication::activeModalWidget() != dialog)
        problems << QStringLiteral("not the active modal window");
    if (QApplication::focusWidget() != field)
        problems << QStringLiteral("the keys go elsewhere");
    if (field->text().isEmpty() || field->selectedText() != field->text())
        problems << QStringLiteral("its text is not selected");
    return problems.join(QStringLiteral(", "));
}
