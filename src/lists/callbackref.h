#pragma once

#include "model/mcallback.h"

#include <QObject>
#include <QPointer>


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
