/*
 * Passes QString text to Objective-C classes and messages as temporary string objects, released
 * after the call, and turns string results back into QString.
 */
#include "cocoaruntime.h"

namespace CocoaRuntime {

id classNamed(const QString &name)
{
    id string = ObjC::createString(name);
    id cls = ObjC::NSClassFromString(string);
    ObjC::release(string);
    return cls;
}

id sendWithText(id receiver, const char *selector, const QString &text)
{
    id string = ObjC::createString(text);
    id result = nullptr;
    try {
        result = ObjC::sendObject(receiver, selector, {string});
    } catch (...) {
        // This function owns the string, so it is released before the exception travels on.
        ObjC::release(string);
        throw;
    }
    ObjC::release(string);
    return result;
}

QString textOf(id string)
{
    return ObjC::textOf(string);
}

QString textMessage(id receiver, const char *selector)
{
    return ObjC::textOf(ObjC::sendObject(receiver, selector));
}

} // namespace CocoaRuntime
