#pragma once
// What the light classes share: the channel clamp and the 16.16 values of
// their update.

#include "math/mColor.h"
#include "platform/types.h"

/// 1 above 1, 0 below 0 and for NaN.
inline F32 clampLightUnit(F32 value) { return value > 1.0f ? 1.0f : (value >= 0.0f ? value : 0.0f); }
/// Every channel held to [0, 1].
inline ColorF clampLightColor(const ColorF& c)
{
   return ColorF(clampLightUnit(c.red), clampLightUnit(c.green), clampLightUnit(c.blue),
                 clampLightUnit(c.alpha));
}
/// A value in 16.16 fixed point, truncated; NaN and values beyond the
/// 32-bit range are held to 0 and the range's ends.
S32 toFixed1616(F32 value);
F32 fromFixed1616(S32 value);
