#pragma once

#include "calc/extended.h"

namespace pelkin {

// Test literals are the platform's long double, rounded once to the format.
#if PELKIN_HARD_EXTENDED
inline long double extendedFromNative(long double x)
{
    return x;
}
#else
inline SoftExtended extendedFromNative(long double x)
{
    return SoftExtended::fromNative(x);
}
#endif

} // namespace pelkin
