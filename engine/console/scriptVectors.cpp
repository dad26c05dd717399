/*
 * Converts between script texts and vectors, transform matrices and single floats. The World scans
 * parse into locals, test the numbers against MaxWorldNumber and write the caller's output only
 * after every test has passed; each refusal goes through one error function. The format functions
 * write numbers in the order the scans read them.
 */
#include "console/scriptVectors.h"

#include "console/console.h"
#include "platform/platform.h"

#include <cmath>

namespace Con {

namespace {

/// The seven numbers of a transform text over the given position and rotation.
void scanTransformNumbers(const char* text, Point3F* position, AngAxisF* rotation)
{
   strScan(text, "%g %g %g %g %g %g %g", &position->x, &position->y, &position->z,
           &rotation->axis.x, &rotation->axis.y, &rotation->axis.z, &rotation->angle);
}

MatrixF buildTransform(const Point3F& position, const AngAxisF& rotation)
{
   MatrixF m;
   rotation.setMatrix(&m);
   // Set after the rotation, so nothing setMatrix writes can overwrite the position.
   m.setPosition(position);
   return m;
}

} // namespace

Point3F scanVector(const char* text)
{
   Point3F v(0.0f, 0.0f, 0.0f);
   strScan(text, "%g %g %g", &v.x, &v.y, &v.z);
   return v;
}

MatrixF scanTransform(const char* text, Point3F position, AngAxisF rotation)
{
   // Both parameters are copies holding the defaults; the scan overwrites them in place.
   scanTransformNumbers(text, &position, &rotation);
   return buildTransform(position, rotation);
}

// NaN fails every comparison, so this form refuses it along with infinity; testing for "greater
// than" and negating would let NaN through.
bool isWorldNumber(F32 value) { return std::fabs(value) <= MaxWorldNumber; }

bool isWorldVector(const Point3F& v)
{
   return isWorldNumber(v.x) && isWorldNumber(v.y) && isWorldNumber(v.z);
}

bool isWorldMatrix(const MatrixF& m)
{
   for (S32 i = 0; i < 16; ++i)
      if (!isWorldNumber(m[i]))
         return false;
   return true;
}

// Quotes at most 64 characters of the text. The constant false lets a scan report and fail in one
// return statement.
bool refuseWorldText(const char* caller, const char* kind, const char* text)
{
   errorf("%s: the %s \"%.64s\" is refused (not finite, or beyond %g)", caller ? caller : "", kind,
          text ? text : "", MaxWorldNumber);
   return false;
}

bool scanWorldVector(const char* caller, const char* text, Point3F* out)
{
   // Starting from out keeps its trailing numbers: (1, 2, 3) with the text "7 8" becomes (7, 8,
   // 3). Kept numbers are checked too.
   Point3F v = *out;
   strScan(text, "%g %g %g", &v.x, &v.y, &v.z);
   if (!isWorldVector(v))
      return refuseWorldText(caller, "vector", text);
   *out = v;
   return true;
}

bool scanWorldTransform(const char* caller, const char* text, MatrixF* out, Point3F position,
                        AngAxisF rotation)
{
   scanTransformNumbers(text, &position, &rotation);
   if (!isWorldVector(position) || !isWorldVector(rotation.axis) || !isWorldNumber(rotation.angle))
      return refuseWorldText(caller, "transform", text);
   // In-range inputs do not prove in-range elements, since the rotation part is computed from axis
   // and angle, so the result is tested as well.
   const MatrixF m = buildTransform(position, rotation);
   if (!isWorldMatrix(m))
      return refuseWorldText(caller, "transform", text);
   *out = m;
   return true;
}

bool scanWorldNumber(const char* caller, const char* text, F32* out)
{
   const F32 value = strToFloat(text);
   if (!isWorldNumber(value))
      return refuseWorldText(caller, "number", text);
   *out = value;
   return true;
}

const char* formatVector(const Point3F& v, U32 size)
{
   constexpr U32 BufferSize = 256;
   char* buffer = getReturnBuffer(BufferSize);
   // A size of 300 is cut to the 256 bytes the buffer has.
   strFormat(buffer, size < BufferSize ? size : BufferSize, "%g %g %g", v.x, v.y, v.z);
   return buffer;
}

const char* formatTransform(const MatrixF& transform)
{
   constexpr U32 BufferSize = 256;
   const Point3F position = transform.getPosition();
   const AngAxisF rotation(transform);
   char* buffer = getReturnBuffer(BufferSize);
   strFormat(buffer, BufferSize, "%g %g %g %g %g %g %g", position.x, position.y, position.z,
             rotation.axis.x, rotation.axis.y, rotation.axis.z, rotation.angle);
   return buffer;
}

} // namespace Con
