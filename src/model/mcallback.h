#pragma once

#include "platform/caseinsensitivedictionary.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

// How a dialog or editor reports to the window or list that opened it.
class mCallBack
{
public:
    virtual ~mCallBack() = default;

    // The receiver compares message names without regard to letter case and returns true only
    // when it accepted the request.
    virtual bool SendMessage(const QString &message, const QVariant &payload) = 0;
};

// The dictionary payload of the messages that carry several entries ("Control", "Property", ...).
using CallBackDictionary = CaseInsensitiveDictionary<QVariant>;
Q_DECLARE_METATYPE(CallBackDictionary)
