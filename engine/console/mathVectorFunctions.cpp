// Script math on texts: vectors ("x y z"), transforms ("px py pz ax ay az
// angle", an angle-axis rotation in radians whose axis need not be unit
// length) and boxes ("minX minY minZ maxX maxY maxZ"), plus the seeds and
// float draws of the global random generator.
//
// Every number missing from a text reads as 0, positions and points
// included, so a short text is a well-defined value rather than stack
// garbage.  Results are "%g" texts in a 256-byte return buffer.

#include "console/console.h"
#include "console/scriptVectors.h"
#include "math/mMathFn.h"
#include "math/mMatrix.h"
#include "math/mQuat.h"
#include "math/mRandom.h"
#include "platform/platform.h"
#include "platform/platformTime.h"

namespace {

constexpr U32 ResultTextSize = 256;

AngAxisF readAngAxis(const char* text)
{
   AngAxisF a;
   strScan(text, "%g %g %g %g", &a.axis.x, &a.axis.y, &a.axis.z, &a.angle);
   return a;
}

} // namespace

// --- vectors ---------------------------------------------------------------------

ConsoleFunction(VectorAdd, const char*, 3, 3, "")
{
   return Con::formatVector(Con::scanVector(argv[1]) + Con::scanVector(argv[2]));
}

ConsoleFunction(VectorSub, const char*, 3, 3, "")
{
   return Con::formatVector(Con::scanVector(argv[1]) - Con::scanVector(argv[2]));
}

ConsoleFunction(VectorScale, const char*, 3, 3, "")
{
   return Con::formatVector(Con::scanVector(argv[1]) * strToFloat(argv[2]));
}

ConsoleFunction(VectorNormalize, const char*, 2, 2, "")
{
   // The routine table turns a zero vector into (0, 0, 1); scripts keep it zero.
   Point3F v = Con::scanVector(argv[1]);
   if (v.len() != 0.0f)
      point3FNormalize(&v);
   return Con::formatVector(v);
}

ConsoleFunction(VectorDot, F32, 3, 3, "") { return mDot(Con::scanVector(argv[1]), Con::scanVector(argv[2])); }

ConsoleFunction(VectorCross, const char*, 3, 3, "")
{
   return Con::formatVector(mCross(Con::scanVector(argv[1]), Con::scanVector(argv[2])));
}

ConsoleFunction(VectorDist, F32, 3, 3, "")
{
   return (Con::scanVector(argv[2]) - Con::scanVector(argv[1])).len();
}

ConsoleFunction(VectorLen, F32, 2, 2, "") { return Con::scanVector(argv[1]).len(); }

ConsoleFunction(VectorOrthoBasis, const char*, 2, 2, "")
{
   MatrixF m;
   readAngAxis(argv[1]).setMatrix(&m);
   char* buffer = Con::getReturnBuffer(ResultTextSize);
   strFormat(buffer, ResultTextSize, "%g %g %g %g %g %g %g %g %g", m[0], m[4], m[8], m[1], m[5],
             m[9], m[2], m[6], m[10]);
   return buffer;
}

// --- transforms ------------------------------------------------------------------

ConsoleFunction(MatrixCreate, const char*, 3, 3, "")
{
   const Point3F position = Con::scanVector(argv[1]);
   const AngAxisF rotation = readAngAxis(argv[2]);
   char* buffer = Con::getReturnBuffer(ResultTextSize);
   strFormat(buffer, ResultTextSize - 1, "%g %g %g %g %g %g %g", position.x, position.y,
             position.z, rotation.axis.x, rotation.axis.y, rotation.axis.z,
             mDegToRad(rotation.angle));
   return buffer;
}

ConsoleFunction(MatrixCreateFromEuler, const char*, 2, 2, "")
{
   QuatF q;
   q.setFromEuler(Con::scanVector(argv[1]));
   const AngAxisF rotation(q);
   char* buffer = Con::getReturnBuffer(ResultTextSize);
   strFormat(buffer, ResultTextSize - 1, "0 0 0 %g %g %g %g", rotation.axis.x, rotation.axis.y,
             rotation.axis.z, rotation.angle);
   return buffer;
}

ConsoleFunction(MatrixMultiply, const char*, 3, 3, "")
{
   const MatrixF a = Con::scanTransform(argv[1]);
   const MatrixF b = Con::scanTransform(argv[2]);
   MatrixF product;
   matrixMultiply(a.m, b.m, product.m);
   AngAxisF rotation(product);
   point3FNormalize(&rotation.axis);
   char* buffer = Con::getReturnBuffer(ResultTextSize);
   strFormat(buffer, ResultTextSize - 1, "%g %g %g %g %g %g %g", product[3], product[7],
             product[11], rotation.axis.x, rotation.axis.y, rotation.axis.z, rotation.angle);
   return buffer;
}

ConsoleFunction(MatrixMulVector, const char*, 3, 3, "")
{
   return Con::formatVector(Con::scanTransform(argv[1]).mulV(Con::scanVector(argv[2])), ResultTextSize - 1);
}

ConsoleFunction(MatrixMulPoint, const char*, 3, 3, "")
{
   return Con::formatVector(Con::scanTransform(argv[1]).mulP(Con::scanVector(argv[2])), ResultTextSize - 1);
}

// --- boxes -----------------------------------------------------------------------

ConsoleFunction(getBoxCenter, const char*, 2, 2, "")
{
   Point3F min, max;
   strScan(argv[1], "%g %g %g %g %g %g", &min.x, &min.y, &min.z, &max.x, &max.y, &max.z);
   return Con::formatVector((min + max) * 0.5f);
}

// --- seeds and float draws -------------------------------------------------------------

ConsoleFunction(setRandomSeed, void, 1, 2, "")
{
   applyRandomSeed(argc > 1 ? strToInt(argv[1]) : S32(getRealMilliseconds()));
}

ConsoleFunction(getRandomSeed, S32, 1, 1, "") { return globalRandom.getState(); }

ConsoleFunction(getRandom, F32, 1, 3, "")
{
   if (argc == 1)
      return globalRandom.randF();
   if (argc == 2)
   {
      // A maximum of -1 makes the range all 2^32 values (see mRandom).
      const U32 value = U32(globalRandom.randI());
      const U32 range = U32(strToInt(argv[1])) + 1u;
      return F32(range == 0 ? value : value % range);
   }
   // getRandomInt orders the bounds and counts the range in 64 bits, which
   // matches the 32-bit modulo for every range that fits in 32 bits.
   return F32(getRandomInt(strToInt(argv[1]), strToInt(argv[2])));
}
