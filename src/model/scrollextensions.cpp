/*
 * Reports 1 for a preferred scroller style of 1, else 0; systems before 10.7 are not asked for a
 * style.
 */
#include "scrollextensions.h"

#include "mappglobals.h"

#include "platform/mbs.h"

namespace ScrollExtensions {

int ScrollBarBehavior()
{
    if (!mAppGlobals::IsLion())
        return 0;
    return Mbs::preferredScrollerStyle() == 1 ? 1 : 0;
}

} // namespace ScrollExtensions
