/*
 * Notes at construction whether the opener is a QObject and checks that it still lives before each
 * use.
 */
#include "callbackref.h"

CallBackRef::CallBackRef(mCallBack *caller) : m_caller(caller)
{
    if (auto *object = dynamic_cast<QObject *>(caller)) {
        m_guard = object;
        m_guarded = true;
    }
}

mCallBack *CallBackRef::get() const
{
    // The guard is also null for an opener that is no QObject, hence the separate flag.
    if (m_guarded && m_guard.isNull())
        return nullptr;
    return m_caller;
}

bool CallBackRef::SendMessage(const QString &message, const QVariant &payload) const
{
    mCallBack *caller = get();
    return caller ? caller->SendMessage(message, payload) : false;
}
