/*
 * Builds box volumes from a transform and a box. buildBox sizes its lists first so that
 * buildBoxHull can write straight into them, then numbers the edges by the hull's fixed corner and
 * face order, so a change to that order must be made in both.
 */
#include "collision/polyhedron.h"

#include "math/mBox.h"
#include "math/mMatrix.h"

namespace {

Point3F unit(Point3F v)
{
   v.normalize();
   return v;
}

}  // namespace

void buildBoxHull(const MatrixF& m, const Box3F& box, Point3F points[8], PlaneF planes[6])
{
   const Point3F ex = m.getColumn3(0) * (box.max.x - box.min.x);
   const Point3F ey = m.getColumn3(1) * (box.max.y - box.min.y);
   const Point3F ez = m.getColumn3(2) * (box.max.z - box.min.z);

   points[0] = m.mulP(box.min);
   points[1] = points[0] + ey;
   points[2] = points[1] + ex;
   points[3] = points[0] + ex;
   for (U32 i = 0; i < 4; ++i)
      points[i + 4] = points[i] + ez;

   planes[0] = PlaneF(points[0], -unit(ex));
   planes[1] = PlaneF(points[2], unit(ey));
   planes[2] = PlaneF(points[2], unit(ex));
   planes[3] = PlaneF(points[0], -unit(ey));
   planes[4] = PlaneF(points[0], -unit(ez));
   planes[5] = PlaneF(points[4], unit(ez));
}

void Polyhedron::buildBox(const MatrixF& m, const Box3F& box)
{
   pointList.setSize(8);
   planeList.setSize(6);
   edgeList.setSize(12);
   buildBoxHull(m, box, pointList.address(), planeList.address());

   for (U32 i = 0; i < 4; ++i)
   {
      // For i = 3, next wraps to 0: the bottom edge joins points 3 and 0, and the upright joins 3
      // and 7 between faces 2 and 3.
      const U32 next = (i + 1) % 4;
      edgeList[i * 3 + 0] = {{i, 4}, {i, next}};
      edgeList[i * 3 + 1] = {{5, i}, {i + 4, next + 4}};
      edgeList[i * 3 + 2] = {{(i + 3) % 4, i}, {i, i + 4}};
   }
}
