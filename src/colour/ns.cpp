/*
 * Allocates Cocoa instances by class name and turns the hexadecimal digits of the Gestalt version
 * into a comparable decimal number.
 */
#include "ns.h"

#include "cocoaruntime.h"

namespace NS {

ObjC::id alloc(const QString &name)
{
    return ObjC::sendObject(CocoaRuntime::classNamed(name), "alloc");
}

qint64 OSVersion()
{
    qint64 value = 0;
    ObjC::Gestalt("sysv", &value);
    bool ok = false;
    const qint64 decimal = QString::number(value, 16).toLongLong(&ok, 10);
    return ok ? decimal : 0;
}

} // namespace NS
