#pragma once

#include "platform/objcruntime.h"

#include <QString>

// Two free functions beside the Cocoa object holder.
namespace NS {

// A new, uninitialised instance of the named class, carrying the reference alloc gives;
// nil when no class has that name.
ObjC::id alloc(const QString &name);

// The system version as the decimal reading of Gestalt's hexadecimal "sysv" value
// (10.8.0 gives 1080); 0 when the query fails.
qint64 OSVersion();

} // namespace NS
