#pragma once

#include "cocoaruntime.h"

#include <QVariant>

// Holds one Cocoa object for the program's code: one reference to it for the holder's life.
class qvNSObject
{
public:
    // retain true for an object that Cocoa returned, false to take over a reference the caller owns.
    qvNSObject(ObjC::id object, bool retain);
    virtual ~qvNSObject();
    qvNSObject(const qvNSObject &) = delete;
    qvNSObject &operator=(const qvNSObject &) = delete;

    // The held object converted into a plain value: a double for numbers, QString for strings and
    // URLs, CallBackDictionary for dictionaries, QByteArray for data, QVariantList for arrays;
    // a null QVariant for nil and every other class.
    virtual QVariant variantValue();

    QString className() const;
    QString description() const;

    ObjC::id Handle = nullptr;
};
