#pragma once

#include "lists/ifvalueeditor.h"

#include <QList>
#include <functional>

// Where the lists find value editor windows: the open ones, and a new one.
namespace ValueEditors {


// Makes a new, not yet shown value editor window (owned by itself: it deletes itself on closing).
using Factory = std::function<ifValueEditor *()>;

// Installed by the value editor at start-up, and by tests.
void setFactory(Factory factory);
// A new editor, or nullptr when no factory is installed.
ifValueEditor *create();
// The open value editors, front window first as far as the platform tells.
QList<ifValueEditor *> openEditors();

} // namespace ValueEditors
