// Console types of the math values: points, rectangles, the position and the
// rotation of a matrix, boxes and planes as script text.
//
// A value is set either from one text holding all its numbers separated by
// blanks, or from one text per element (the record form { x, y }).  Numbers
// missing from a one-text form leave their components as they were, since
// strScan stores only what it reads.  Any other element count prints the
// type's message and leaves the value alone; the matrix rotation alone goes
// on and resets its rotation to the identity, which is what editors rely on
// to clear a bad rotation.
//
// The two matrix types work on a whole MatrixF field, each touching only its
// own elements: the position the fourth column, the rotation the upper 3 x 3.

#include "console/console.h"
#include "console/consoleTypes.h"
#include "math/mBox.h"
#include "math/mMathFn.h"
#include "math/mMatrix.h"
#include "math/mPlane.h"
#include "math/mPoint.h"
#include "math/mQuat.h"
#include "math/mRect.h"
#include "platform/platform.h"

namespace {

constexpr U32 ValueTextSize = 256;

char* valueBuffer() { return Con::getReturnBuffer(ValueTextSize); }

} // namespace

// --- points --------------------------------------------------------------------

ConsoleType(TypePoint2I, Point2I, "Point2I");

ConsoleGetType(TypePoint2I)
{
   const Point2I* p = static_cast<Point2I*>(dptr);
   char* buffer = valueBuffer();
   strFormat(buffer, ValueTextSize, "%d %d", p->x, p->y);
   return buffer;
}

ConsoleSetType(TypePoint2I)
{
   Point2I* p = static_cast<Point2I*>(dptr);
   if (argc == 1)
      strScan(argv[0], "%d %d", &p->x, &p->y);
   else if (argc == 2)
      p->set(strToInt(argv[0]), strToInt(argv[1]));
   else
      Con::printf("Point2I must be set as { x, y } or \"x y\"");
}

ConsoleType(TypePoint2F, Point2F, "Point2F");

ConsoleGetType(TypePoint2F)
{
   const Point2F* p = static_cast<Point2F*>(dptr);
   char* buffer = valueBuffer();
   strFormat(buffer, ValueTextSize, "%g %g", p->x, p->y);
   return buffer;
}

ConsoleSetType(TypePoint2F)
{
   Point2F* p = static_cast<Point2F*>(dptr);
   if (argc == 1)
      strScan(argv[0], "%g %g", &p->x, &p->y);
   else if (argc == 2)
      p->set(strToFloat(argv[0]), strToFloat(argv[1]));
   else
      Con::printf("Point2F must be set as { x, y } or \"x y\"");
}

ConsoleType(TypePoint3F, Point3F, "Point3F");

ConsoleGetType(TypePoint3F)
{
   const Point3F* p = static_cast<Point3F*>(dptr);
   char* buffer = valueBuffer();
   strFormat(buffer, ValueTextSize, "%g %g %g", p->x, p->y, p->z);
   return buffer;
}

ConsoleSetType(TypePoint3F)
{
   Point3F* p = static_cast<Point3F*>(dptr);
   if (argc == 1)
      strScan(argv[0], "%g %g %g", &p->x, &p->y, &p->z);
   else if (argc == 3)
      p->set(strToFloat(argv[0]), strToFloat(argv[1]), strToFloat(argv[2]));
   else
      Con::printf("Point3F must be set as { x, y, z } or \"x y z\"");
}

ConsoleType(TypePoint4F, Point4F, "Point4F");

ConsoleGetType(TypePoint4F)
{
   const Point4F* p = static_cast<Point4F*>(dptr);
   char* buffer = valueBuffer();
   strFormat(buffer, ValueTextSize, "%g %g %g %g", p->x, p->y, p->z, p->w);
   return buffer;
}

ConsoleSetType(TypePoint4F)
{
   Point4F* p = static_cast<Point4F*>(dptr);
   if (argc == 1)
      strScan(argv[0], "%g %g %g %g", &p->x, &p->y, &p->z, &p->w);
   else if (argc == 4)
      p->set(strToFloat(argv[0]), strToFloat(argv[1]), strToFloat(argv[2]),
             strToFloat(argv[3]));
   else
      Con::printf("Point4F must be set as { x, y, z, w } or \"x y z w\"");
}

// --- rectangles ------------------------------------------------------------------

ConsoleType(TypeRectI, RectI, "RectI");

ConsoleGetType(TypeRectI)
{
   const RectI* r = static_cast<RectI*>(dptr);
   char* buffer = valueBuffer();
   strFormat(buffer, ValueTextSize, "%d %d %d %d", r->point.x, r->point.y, r->extent.x,
             r->extent.y);
   return buffer;
}

ConsoleSetType(TypeRectI)
{
   RectI* r = static_cast<RectI*>(dptr);
   if (argc == 1)
      strScan(argv[0], "%d %d %d %d", &r->point.x, &r->point.y, &r->extent.x, &r->extent.y);
   else if (argc == 4)
      r->set(strToInt(argv[0]), strToInt(argv[1]), strToInt(argv[2]), strToInt(argv[3]));
   else
      Con::printf("RectI must be set as { x, y, w, h } or \"x y w h\"");
}

ConsoleType(TypeRectF, RectF, "RectF");

ConsoleGetType(TypeRectF)
{
   const RectF* r = static_cast<RectF*>(dptr);
   char* buffer = valueBuffer();
   strFormat(buffer, ValueTextSize, "%g %g %g %g", r->point.x, r->point.y, r->extent.x,
             r->extent.y);
   return buffer;
}

ConsoleSetType(TypeRectF)
{
   RectF* r = static_cast<RectF*>(dptr);
   if (argc == 1)
      strScan(argv[0], "%g %g %g %g", &r->point.x, &r->point.y, &r->extent.x, &r->extent.y);
   else if (argc == 4)
      r->set(strToFloat(argv[0]), strToFloat(argv[1]), strToFloat(argv[2]),
             strToFloat(argv[3]));
   else
      Con::printf("RectF must be set as { x, y, w, h } or \"x y w h\"");
}

// --- matrix parts --------------------------------------------------------------------

// Registered with the size of one F32: fields of this type are whole
// matrices, but the type only ever addresses their fourth column.
ConsoleType(TypeMatrixPosition, F32, "MatrixPosition");

ConsoleGetType(TypeMatrixPosition)
{
   const F32* m = static_cast<MatrixF*>(dptr)->m;
   char* buffer = valueBuffer();
   if (m[15] != 1.0f)
      strFormat(buffer, ValueTextSize, "%g %g %g %g", m[3], m[7], m[11], m[15]);
   else
      strFormat(buffer, ValueTextSize, "%g %g %g", m[3], m[7], m[11]);
   return buffer;
}

ConsoleSetType(TypeMatrixPosition)
{
   F32* m = static_cast<MatrixF*>(dptr)->m;
   if (argc == 1)
   {
      m[3] = m[7] = m[11] = 0.0f;
      m[15] = 1.0f;
      strScan(argv[0], "%g %g %g %g", &m[3], &m[7], &m[11], &m[15]);
   }
   else if (argc <= 4)
   {
      for (S32 i = 0; i < argc; ++i)
         m[i * 4 + 3] = strToFloat(argv[i]);
   }
   else
      Con::printf("Matrix position must be set as { x, y, z, w } or \"x y z w\"");
}

ConsoleType(TypeMatrixRotation, MatrixF, "MatrixRotation");

ConsoleGetType(TypeMatrixRotation)
{
   AngAxisF rotation(*static_cast<MatrixF*>(dptr));
   point3FNormalize(&rotation.axis);
   char* buffer = valueBuffer();
   strFormat(buffer, ValueTextSize, "%g %g %g %g", rotation.axis.x, rotation.axis.y,
             rotation.axis.z, mRadToDeg(rotation.angle));
   return buffer;
}

ConsoleSetType(TypeMatrixRotation)
{
   F32* m = static_cast<MatrixF*>(dptr)->m;
   AngAxisF rotation(Point3F(0.0f, 0.0f, 0.0f), 0.0f);
   if (argc == 1)
   {
      // Nine numbers are the X, Y and Z axes, each written into its column.
      F32 axes[9];
      if (strScan(argv[0], "%g %g %g %g %g %g %g %g %g", &axes[0], &axes[1], &axes[2],
                  &axes[3], &axes[4], &axes[5], &axes[6], &axes[7], &axes[8]) == 9)
      {
         for (S32 col = 0; col < 3; ++col)
            for (S32 row = 0; row < 3; ++row)
               m[row * 4 + col] = axes[col * 3 + row];
         return;
      }
      strScan(argv[0], "%g %g %g %g", &rotation.axis.x, &rotation.axis.y, &rotation.axis.z,
              &rotation.angle);
   }
   else if (argc == 4)
   {
      rotation.axis.set(strToFloat(argv[0]), strToFloat(argv[1]), strToFloat(argv[2]));
      rotation.angle = strToFloat(argv[3]);
   }
   else
      Con::printf("Matrix rotation must be set as { x, y, z, angle }, \"xx xy xz yx yy yz zx "
                  "zy zz\", or \"x y z angle\"");

   rotation.angle = mDegToRad(rotation.angle);
   MatrixF built;
   rotation.setMatrix(&built);
   for (S32 row = 0; row < 3; ++row)
      for (S32 col = 0; col < 3; ++col)
         m[row * 4 + col] = built.m[row * 4 + col];
}

// --- boxes and planes -----------------------------------------------------------------

ConsoleType(TypeBox3F, Box3F, "Box3F");

ConsoleGetType(TypeBox3F)
{
   const Box3F* b = static_cast<Box3F*>(dptr);
   char* buffer = valueBuffer();
   strFormat(buffer, ValueTextSize, "%g %g %g %g %g %g", b->min.x, b->min.y, b->min.z,
             b->max.x, b->max.y, b->max.z);
   return buffer;
}

ConsoleSetType(TypeBox3F)
{
   Box3F* b = static_cast<Box3F*>(dptr);
   if (argc == 1)
      strScan(argv[0], "%g %g %g %g %g %g", &b->min.x, &b->min.y, &b->min.z, &b->max.x,
              &b->max.y, &b->max.z);
   else
      Con::printf("Box3F must be set as \"xMin yMin zMin xMax yMax zMax\"");
}

ConsoleType(TypePlaneF, PlaneF, "PlaneF");

ConsoleGetType(TypePlaneF)
{
   const PlaneF* p = static_cast<PlaneF*>(dptr);
   char* buffer = valueBuffer();
   strFormat(buffer, ValueTextSize, "%g %g %g %g", p->d, p->x, p->y, p->z);
   return buffer;
}

ConsoleSetType(TypePlaneF)
{
   PlaneF* p = static_cast<PlaneF*>(dptr);
   if (argc == 1)
      strScan(argv[0], "%g %g %g %g", &p->d, &p->x, &p->y, &p->z);
   else if (argc == 4)
   {
      // The record form is a height and a direction: the plane through
      // (0, 0, height) with the direction made unit length as its normal.
      Point3F normal(strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]));
      point3FNormalize(&normal);
      p->setNormal(normal);
      p->d = -(strToFloat(argv[0]) * normal.z);
   }
   else
      Con::printf("PlaneF must be set as { d, x, y, z } or \"d x y z\"");
}
