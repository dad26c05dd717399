// Scalar script math: the polynomial solvers, rounding, powers and
// trigonometry, angle conversions and integer random numbers.
//
// Arguments arrive as texts and are read in single precision; only the
// functions whose results need it (mPow, mAtan, the angle conversions)
// compute in double precision.  Nothing here reports errors: unreadable
// numbers read as 0, and arguments outside a function's domain give what
// the C library gives.

#include "console/console.h"
#include "math/mMathFn.h"
#include "math/mRandom.h"
#include "platform/platform.h"

#include <bit>
#include <cmath>

namespace {

constexpr U32 ResultTextSize = 256;

/// value mod range, with a range of 0 taken as the full 2^32 values: a
/// range of max + 1 wraps to 0 exactly when it spans every 32-bit value,
/// and every value is then already in range.
U32 wrapInRange(U32 value, U32 range) { return range == 0 ? value : value % range; }

/// The solvers leave scratch values (or nothing) past the root count;
/// those result fields read 0 so a result text depends only on the roots.
void clearUnusedRoots(F32* roots, U32 count, U32 size)
{
   for (U32 i = count; i < size; ++i)
      roots[i] = 0.0f;
}

} // namespace

ConsoleFunction(mSolveQuadratic, const char*, 4, 4, "")
{
   F32 roots[2];
   const U32 count = solveQuadratic(strToFloat(argv[1]), strToFloat(argv[2]),
                                    strToFloat(argv[3]), roots);
   clearUnusedRoots(roots, count, 2);
   char* buffer = Con::getReturnBuffer(ResultTextSize);
   strFormat(buffer, ResultTextSize, "%d %g %g", S32(count), roots[0], roots[1]);
   return buffer;
}

ConsoleFunction(mSolveCubic, const char*, 5, 5, "")
{
   F32 roots[3];
   const U32 count = solveCubic(strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]),
                                strToFloat(argv[4]), roots);
   clearUnusedRoots(roots, count, 3);
   char* buffer = Con::getReturnBuffer(ResultTextSize);
   strFormat(buffer, ResultTextSize, "%d %g %g %g", S32(count), roots[0], roots[1], roots[2]);
   return buffer;
}

ConsoleFunction(mSolveQuartic, const char*, 6, 6, "")
{
   F32 roots[4];
   const U32 count = solveQuartic(strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]),
                                  strToFloat(argv[4]), strToFloat(argv[5]), roots);
   clearUnusedRoots(roots, count, 4);
   char* buffer = Con::getReturnBuffer(ResultTextSize);
   strFormat(buffer, ResultTextSize, "%d %g %g %g %g", S32(count), roots[0], roots[1], roots[2],
             roots[3]);
   return buffer;
}

ConsoleFunction(mFloor, S32, 2, 2, "") { return S32(std::floor(strToFloat(argv[1]))); }

ConsoleFunction(mCeil, S32, 2, 2, "") { return S32(std::ceil(strToFloat(argv[1]))); }

ConsoleFunction(mFloatLength, const char*, 3, 3, "")
{
   char format[] = "%.0f";
   const S32 digits = strToInt(argv[2]);
   format[2] = char('0' + (digits >= 0 && digits <= 9 ? digits : 9));
   char* buffer = Con::getReturnBuffer(ResultTextSize);
   strFormat(buffer, ResultTextSize - 1, format, F64(strToFloat(argv[1])));
   return buffer;
}

ConsoleFunction(mAbs, F32, 2, 2, "")
{
   // Clearing the sign bit also turns -0 and negative NaNs positive.
   return std::bit_cast<F32>(std::bit_cast<U32>(strToFloat(argv[1])) & 0x7FFFFFFFu);
}

ConsoleFunction(mSqrt, F32, 2, 2, "") { return std::sqrt(strToFloat(argv[1])); }

ConsoleFunction(mPow, F32, 3, 3, "")
{
   return F32(std::pow(F64(strToFloat(argv[1])), F64(strToFloat(argv[2]))));
}

ConsoleFunction(mLog, F32, 2, 2, "") { return std::log(strToFloat(argv[1])); }

ConsoleFunction(mSin, F32, 2, 2, "") { return std::sin(strToFloat(argv[1])); }

ConsoleFunction(mCos, F32, 2, 2, "") { return std::cos(strToFloat(argv[1])); }

ConsoleFunction(mTan, F32, 2, 2, "") { return std::tan(strToFloat(argv[1])); }

ConsoleFunction(mAsin, F32, 2, 2, "") { return std::asin(strToFloat(argv[1])); }

ConsoleFunction(mAcos, F32, 2, 2, "") { return std::acos(strToFloat(argv[1])); }

ConsoleFunction(mAtan, F32, 3, 3, "")
{
   return F32(std::atan2(F64(strToFloat(argv[1])), F64(strToFloat(argv[2]))));
}

ConsoleFunction(mRadToDeg, F32, 2, 2, "") { return mRadToDeg(strToFloat(argv[1])); }

ConsoleFunction(mDegToRad, F32, 2, 2, "") { return mDegToRad(strToFloat(argv[1])); }

ConsoleFunction(mRandom, S32, 1, 3, "")
{
   const U32 value = U32(globalRandom.randI());
   if (argc == 1)
      return S32(value);
   if (argc == 2)
      return S32(wrapInRange(value, U32(strToInt(argv[1])) + 1u));
   const S32 min = strToInt(argv[1]);
   const S32 max = strToInt(argv[2]);
   return S32(U32(min) + wrapInRange(value, U32(max) - U32(min) + 1u));
}
