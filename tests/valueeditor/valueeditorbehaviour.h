/*
 * Opens a value editor in a test and captures both sides of its conversation. OpenedEditor passes
 * its recording opener and parent window to ShowMe, and messages sent to that opener are logged
 * and answered from two preset flags. Tests set those flags before the action that sends a
 * message, then read the log. Calling processDeletes carries out deletions that were only posted.
 */
#pragma once

#include "valueeditorfixture.h"

#include "catalogue/controltypes.h"
#include "model/ccontrolproperty.h"
#include "model/cwidgetcontrol.h"
#include "model/econtroltype.h"
#include "model/epropertytype.h"
#include "model/mcallback.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/recordinginteraction.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>
#include <memory>

// The window or list that opened an editor: records every message and answers as told.
class RecordingOpener : public QObject, public mCallBack
{
public:
    struct Message
    {
        QString name;
        QVariant payload;
        QString valueAtSend; // the property's value as the opener saw it
    };

    bool SendMessage(const QString &message, const QVariant &payload) override
    {
        Message m{message, payload, QString()};
        // The payload shares the property object, so a later edit would show through it; copying
        // the string here freezes what the opener saw at this moment.
        if (const auto p = property(m))
            m.valueAtSend = p->value;
        messages.append(m);
        // Case is ignored, so "valueset" also gets answerValueSet, while every other name gets
        // answerOthers.
        return message.compare(QLatin1String("ValueSet"), Qt::CaseInsensitive) == 0 ? answerValueSet : answerOthers;
    }

    QStringList names() const
    {
        QStringList list;
        for (const Message &m : messages)
            list << m.name;
        return list;
    }

    static std::shared_ptr<cControlProperty> property(const Message &m)
    {
        // A value that is absent or of another type comes back as a null pointer, so callers must
        // test the result.
        return m.payload.value<CallBackDictionary>().lookup(QStringLiteral("Property")).value<std::shared_ptr<cControlProperty>>();
    }
    static std::shared_ptr<cWidgetControl> control(const Message &m)
    {
        return m.payload.value<CallBackDictionary>().lookup(QStringLiteral("Control")).value<std::shared_ptr<cWidgetControl>>();
    }

    QList<Message> messages;
    bool answerValueSet = true;
    bool answerOthers = false;
};

inline std::shared_ptr<cControlProperty> makeProperty(const QString &internalName, qint64 type, const QString &value,
                                                      const QString &displayName = QString())
{
    auto p = std::make_shared<cControlProperty>();
    p->internalName = internalName;
    p->Type = type;
    p->value = value;
    p->setDisplayName(displayName);
    return p;
}

// An editor opened the way the openers open it, with the user answered by a recording double.
struct OpenedEditor
{
    // Control types are loaded before a test can call open.
    OpenedEditor()
    {
        mWidgetControlHelper::LoadControlTypes();
        parentWindow.setWindowTitle(QStringLiteral("Widget"));
        parentWindow.resize(300, 200);
    }
    ~OpenedEditor()
    {
        // QPointer turns null when the window has already deleted itself, which prevents a double
        // delete here.
        if (editor) {
            // Nothing may ask the user once the test is over.
            editor->setWindowModified(false);
            delete editor.data();
        }
    }

    WNDValueEditor *open(const std::shared_ptr<cControlProperty> &property,
                         const std::shared_ptr<cWidgetControl> &control = nullptr, const QStringList &variables = {})
    {
        this->property = property;
        editor = new WNDValueEditor;
        editor->ShowMe(&opener, &parentWindow, property, control, variables);
        return editor;
    }

    RecordingInteraction user;
    // Takes the address of user, so it must stay declared after it: it is then built later and
    // destroyed earlier.
    ScopedInteraction scope{&user};
    QWidget parentWindow;
    RecordingOpener opener;
    std::shared_ptr<cControlProperty> property;
    QPointer<WNDValueEditor> editor;
};

// Lets a window's deferred deletion happen.
inline void processDeletes()
{
    // A null receiver covers objects of the whole thread, and the event type leaves other posted
    // events queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
