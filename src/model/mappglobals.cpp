/*
 * Packs the system version into one integer and caches it; zero means not yet known, so it is
 * asked for again.
 */
#include "mappglobals.h"

#include "platform/mbs.h"

namespace mAppGlobals {

qint64 version = 0;

int SystemVersionAsInt()
{
    if (version != 0)
        return int(version);
    const Mbs::SystemVersion v = Mbs::systemVersion();
    version = qint64(v.major) * 10000 + qint64(v.minor) * 100 + v.bugFix;
    return int(version);
}

bool IsLion()
{
    // 10.6.99 packs to 100699, so 10.7.0 (100700) passes.
    return SystemVersionAsInt() > 100699;
}

} // namespace mAppGlobals
