#pragma once

#include <QtGlobal>

namespace mAppGlobals {

// The system version integer once a query gave a non-zero one; 0 until then.
extern qint64 version;

// major * 10000 + minor * 100 + patch, asked of the system until it gives a non-zero value.
int SystemVersionAsInt();
// 10.7 or later.
bool IsLion();

} // namespace mAppGlobals
