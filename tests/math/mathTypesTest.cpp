// The math console types through the console's typed-data front ends, as
// fields and bound variables use them.
#include "console/console.h"
#include "console/consoleCapture.h"
#include "console/consoleTypes.h"
#include "math/mBox.h"
#include "math/mMatrix.h"
#include "math/mPlane.h"
#include "math/mRect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The number of strings picks the form under test: one string is parsed as a whole text, several
// are taken as separate record elements. The vector is passed by value so that data() gives the
// writable const char** that setData takes.
template <class T>
void set(S32 type, T& value, std::vector<const char*> argv)
{
   Con::setData(type, &value, 0, S32(argv.size()), argv.data());
}

// Copying the text into a std::string at once means a later getData call cannot change a result
// that is already held.
template <class T>
std::string get(S32 type, T& value)
{
   return Con::getData(type, &value, 0);
}

TEST(MathTypes, SlotsNamesAndSizes)
{
   struct Row
   {
      S32 id;
      const char* className;
      S32 size;
   };
   // The reported size is not always the size of the object behind the pointer: MatrixPosition
   // reports 4, yet the tests below hand it a whole MatrixF of 16 floats.
   const Row rows[] = {
       {TypePoint2I, "Point2I", 8},          {TypePoint2F, "Point2F", 8},
       {TypePoint3F, "Point3F", 12},         {TypePoint4F, "Point4F", 16},
       {TypeRectI, "RectI", 16},             {TypeRectF, "RectF", 16},
       {TypeMatrixPosition, "MatrixPosition", 4},
       {TypeMatrixRotation, "MatrixRotation", 64},
       {TypeBox3F, "Box3F", 24},             {TypePlaneF, "PlaneF", 16},
   };
   for (const Row& r : rows)
   {
      ConsoleBaseType* type = ConsoleBaseType::getType(r.id);
      ASSERT_NE(type, nullptr) << r.className;
      EXPECT_STREQ(type->getTypeClassName(), r.className);
      EXPECT_EQ(type->getTypeSize(), r.size) << r.className;
   }
}

// Every wrong element count prints the type's one message and keeps the value.
TEST(MathTypes, WrongCountsKeepTheValue)
{
   struct Row
   {
      S32 type;
      const char* initial;
      S32 badCount;
      const char* message;
   };
   // Box3F is refused even with six elements, one for each number, because it is set from a single
   // text only. MatrixPosition needs five to fail, since shorter records are valid for it.
   const Row rows[] = {
       {TypePoint2I, "1 2", 3, "Point2I must be set as { x, y } or \"x y\""},
       {TypePoint2F, "1 2", 3, "Point2F must be set as { x, y } or \"x y\""},
       {TypePoint3F, "1 2 3", 2, "Point3F must be set as { x, y, z } or \"x y z\""},
       {TypePoint4F, "1 2 3 4", 3, "Point4F must be set as { x, y, z, w } or \"x y z w\""},
       {TypeRectI, "1 2 3 4", 2, "RectI must be set as { x, y, w, h } or \"x y w h\""},
       {TypeRectF, "1 2 3 4", 5, "RectF must be set as { x, y, w, h } or \"x y w h\""},
       {TypeBox3F, "1 2 3 4 5 6", 6, "Box3F must be set as \"xMin yMin zMin xMax yMax zMax\""},
       {TypePlaneF, "1 2 3 4", 2, "PlaneF must be set as { d, x, y, z } or \"d x y z\""},
       {TypeMatrixPosition, "1 2 3", 5,
        "Matrix position must be set as { x, y, z, w } or \"x y z w\""},
   };
   // Six entries cover the largest badCount. The digit 9 occurs in none of the initial values, so
   // a partial write would show up when the value is read back.
   const std::vector<const char*> elements(6, "9");
   for (const Row& r : rows)
   {
      MatrixF value;  // large enough for every type
      set(r.type, value, {r.initial});
      // Capturing starts after the valid set, so the comparison below sees just what the bad call
      // prints and fails on a second message too.
      ConsoleCapture capture;
      Con::setData(r.type, &value, 0, r.badCount, const_cast<const char**>(elements.data()));
      EXPECT_EQ(capture.texts(), std::vector<std::string>{r.message});
      EXPECT_EQ(get(r.type, value), r.initial);
   }
}

TEST(MathTypes, PointsAndRects)
{
   Point3F p(7, 8, 9);
   set(TypePoint3F, p, {"1 2"});
   EXPECT_EQ(get(TypePoint3F, p), "1 2 9");  // numbers missing from the text keep theirs
   set(TypePoint3F, p, {"1.5", "x", "-2"});
   // A separate element that is not a number is stored as 0, whereas a number missing from a
   // single text leaves the old one in place.
   EXPECT_EQ(get(TypePoint3F, p), "1.5 0 -2");

   Point2I i;
   set(TypePoint2I, i, {"-3", "4.9"});
   // Integer types drop the fraction: 4.9 becomes 4, not 5.
   EXPECT_EQ(get(TypePoint2I, i), "-3 4");
   set(TypePoint2I, i, {"5 6"});
   EXPECT_EQ(get(TypePoint2I, i), "5 6");

   Point4F q;
   set(TypePoint4F, q, {"1", "2", "3", "4"});
   EXPECT_EQ(get(TypePoint4F, q), "1 2 3 4");

   RectI r;
   set(TypeRectI, r, {"10 20 300 400"});
   EXPECT_EQ(r, RectI(10, 20, 300, 400));
   RectF rf;
   set(TypeRectF, rf, {"0.5", "1", "2", "4"});
   EXPECT_EQ(get(TypeRectF, rf), "0.5 1 2 4");
}

TEST(MathTypes, MatrixPosition)
{
   MatrixF m;
   // A marker in the rotation part, away from the identity's 1, checked again at the end of the
   // test.
   m[0] = 2.0f;
   set(TypeMatrixPosition, m, {"1 2 3"});
   EXPECT_EQ(get(TypeMatrixPosition, m), "1 2 3");
   set(TypeMatrixPosition, m, {"1 2 3 0.5"});
   // The fourth number is printed here because w is 0.5; with w at 1, as above, the text stops
   // after z.
   EXPECT_EQ(get(TypeMatrixPosition, m), "1 2 3 0.5");
   // One text starts from (0, 0, 0, 1).
   set(TypeMatrixPosition, m, {"4"});
   // The old position was 1 2 3 0.5, so y and z went back to 0 and w to 1. Point types differ:
   // there a short text keeps the old numbers.
   EXPECT_EQ(get(TypeMatrixPosition, m), "4 0 0");
   // Record elements set x, y, z, w in order and keep the rest.
   set(TypeMatrixPosition, m, {"1.5", "2", "3"});
   EXPECT_EQ(get(TypeMatrixPosition, m), "1.5 2 3");
   set(TypeMatrixPosition, m, {"7", "8"});
   EXPECT_EQ(get(TypeMatrixPosition, m), "7 8 3");
   // A count of zero is accepted and changes nothing, so the null argument array is not a problem.
   Con::setData(TypeMatrixPosition, &m, 0, 0, nullptr);
   EXPECT_EQ(get(TypeMatrixPosition, m), "7 8 3");
   EXPECT_EQ(m[0], 2.0f);  // the rotation is never touched
}

TEST(MathTypes, MatrixRotation)
{
   // The angle is in degrees, hence its looser tolerance. A failed ASSERT_EQ leaves only this
   // lambda: the unfilled numbers are not compared, but the calling test carries on.
   auto near = [](const std::string& text, F32 x, F32 y, F32 z, F32 angle) {
      F32 v[4];
      ASSERT_EQ(sscanf(text.c_str(), "%g %g %g %g", &v[0], &v[1], &v[2], &v[3]), 4) << text;
      EXPECT_NEAR(v[0], x, 1e-5f) << text;
      EXPECT_NEAR(v[1], y, 1e-5f) << text;
      EXPECT_NEAR(v[2], z, 1e-5f) << text;
      EXPECT_NEAR(v[3], angle, 1e-3f) << text;
   };
   MatrixF m;
   m.setPosition(Point3F(5, 6, 7));
   set(TypeMatrixRotation, m, {"0 0 1 90"});
   near(get(TypeMatrixRotation, m), 0, 0, 1, 90);
   set(TypeMatrixRotation, m, {"0", "1", "0", "45"});
   near(get(TypeMatrixRotation, m), 0, 1, 0, 45);
   EXPECT_EQ(m.getPosition(), Point3F(5, 6, 7));

   // Nine numbers are the three axes, written column by column.
   set(TypeMatrixRotation, m, {"0 1 0 -1 0 0 0 0 1"});
   // Storage runs row by row, so the second number of the text, 1, lands in element 4 and the
   // fourth, -1, in element 1.
   EXPECT_EQ(m.getColumn3(0), Point3F(0, 1, 0));
   EXPECT_EQ(m.getColumn3(1), Point3F(-1, 0, 0));
   MatrixF expected;
   expected.setPosition(Point3F(5, 6, 7));
   set(TypeMatrixRotation, m, {"1 0 0 0 1 0 0 0 1"});
   EXPECT_EQ(m, expected);

   // A bad count resets the rotation to the identity and keeps the translation.
   set(TypeMatrixRotation, m, {"0 0 1 90"});
   // The quarter turn set just before makes the reset visible; without it the matrix would already
   // equal the expected one. The other types keep their value on a bad count.
   ConsoleCapture capture;
   set(TypeMatrixRotation, m, {"0", "1"});
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"Matrix rotation must be set as { x, y, z, angle }, \"xx xy "
                                      "xz yx yy yz zx zy zz\", or \"x y z angle\""});
   EXPECT_EQ(m, expected);
}

TEST(MathTypes, BoxesAndPlanes)
{
   Box3F box;
   set(TypeBox3F, box, {"-1 -2 -3 1 2 3"});
   EXPECT_EQ(get(TypeBox3F, box), "-1 -2 -3 1 2 3");

   PlaneF plane;
   set(TypePlaneF, plane, {"5 0 0 2"});  // d first, stored as given
   // The constructor takes the normal first and d last, the reverse of the text. The normal (0, 0,
   // 2) keeps its length of 2.
   EXPECT_EQ(plane, PlaneF(0, 0, 2, 5));
   EXPECT_EQ(get(TypePlaneF, plane), "5 0 0 2");
   set(TypePlaneF, plane, {"5", "0", "0", "2"});  // the normal is made unit length
   // The same four numbers mean something else as a record: the normal is scaled to (0, 0, 1) and
   // d changes sign.
   EXPECT_EQ(plane, PlaneF(0, 0, 1, -5));
   set(TypePlaneF, plane, {"2", "3", "0", "4"});
   // The normal (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). The stored d is -1.6, which is
   // -2 times the unit normal's z, so the record form does more than flip the sign of d.
   EXPECT_EQ(get(TypePlaneF, plane), "-1.6 0.6 0 0.8");
}

} // namespace
