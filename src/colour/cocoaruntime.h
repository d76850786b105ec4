#pragma once

#include "platform/objcruntime.h"

#include <QString>

// The calls through which the Cocoa wrappers reach the object runtime: class lookup by name,
// message sending, reference counting and the hand-over of texts. Texts go in as new platform
// strings released right after the message; strings coming back are copied into QString.
namespace CocoaRuntime {

using id = ObjC::id;

// NSClassFromString with the name handed over as a platform string; nil when there is none.
id classNamed(const QString &name);

// Sends a message whose one argument is a text.
id sendWithText(id receiver, const char *selector, const QString &text);

// The characters of a returned string object ("" for nil).
QString textOf(id string);

// The message text of className or description sent to an object ("" for nil).
QString textMessage(id receiver, const char *selector);

} // namespace CocoaRuntime
