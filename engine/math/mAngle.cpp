// Angle wrapping.  Whole turns are removed one at a time (while above the
// half turn subtract a turn, then while below minus the half turn add one),
// so 180 and -180 both stay as they are.  Angles so large that removing turns
// one at a time would take long, or never end once a turn is below the float
// spacing, are first reduced with an exact remainder.

#include "math/mMathFn.h"

F32 wrapDegrees(F32 angle)
{
   if (!(std::fabs(angle) < 1.0e6f))
      angle = std::fmod(angle, 360.0f);  // NaN for NaN and infinities
   while (angle > 180.0f)
      angle -= 360.0f;
   while (angle < -180.0f)
      angle += 360.0f;
   return angle;
}

S32 wrapDegreesInt(S32 angle)
{
   // The closed form of the loop, so extreme values take no time.
   if (angle > 180)
      return S32((S64(angle) - 181) % 360) - 179;
   if (angle < -180)
      return 179 - S32((-181 - S64(angle)) % 360);
   return angle;
}

F32 wrapRadians(F32 angle)
{
   if (!(std::fabs(angle) < 1.0e5f))
      angle = F32(std::fmod(F64(angle), M_2PI_D));
   while (F64(angle) > M_PI_D)
      angle = F32(F64(angle) - M_2PI_D);
   while (F64(angle) < -M_PI_D)
      angle = F32(F64(angle) + M_2PI_D);
   return angle;
}
