/*
 * Scales the platform's double-click interval by 60, so 0.5 gives 30.0.
 */
#include "globalmethods.h"

#include "platform/mbs.h"

namespace GlobalMethods {

double GetDoubleClickTime()
{
    return Mbs::doubleClickInterval() * 60.0;
}

} // namespace GlobalMethods
