#pragma once

namespace GlobalMethods {

// The system's double-click interval in ticks of 1/60 second, not rounded.
double GetDoubleClickTime();

} // namespace GlobalMethods
