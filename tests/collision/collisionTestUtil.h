#pragma once
// Helpers shared by the collision tests: feeding polygons to a list the way
// an object does, and comparing planes.

#include "collision/abstractPolyList.h"
#include "math/mBox.h"
#include "platform/tVector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline void expectPlane(const PlaneF& got, const PlaneF& want, F32 tol = 1e-5f)
{
   EXPECT_NEAR(got.x, want.x, tol);
   EXPECT_NEAR(got.y, want.y, tol);
   EXPECT_NEAR(got.z, want.z, tol);
   EXPECT_NEAR(got.d, want.d, tol);
}

/// The six outward faces of a box, in the order the container's box-empty
/// query gives them: -x, +y, +x, -y, -z, +z.
inline void setBoxPlanes(Vector<PlaneF>& planes, const Box3F& box)
{
   planes.clear();
   planes.push_back(PlaneF(box.min, Point3F(-1, 0, 0)));
   planes.push_back(PlaneF(box.max, Point3F(0, 1, 0)));
   planes.push_back(PlaneF(box.max, Point3F(1, 0, 0)));
   planes.push_back(PlaneF(box.min, Point3F(0, -1, 0)));
   planes.push_back(PlaneF(box.min, Point3F(0, 0, -1)));
   planes.push_back(PlaneF(box.max, Point3F(0, 0, 1)));
}

/// Adds the points, then one polygon over them with the given plane.
inline void feedPolygon(AbstractPolyList& list, const std::vector<Point3F>& points,
                        const PlaneF& plane, U32 material = 0)
{
   std::vector<U32> indices;
   for (const Point3F& p : points)
      indices.push_back(list.addPoint(p));
   list.begin(material, 0);
   for (U32 index : indices)
      list.vertex(index);
   list.plane(plane);
   list.end();
}

/// Lists only store and compare object pointers: any address will do.
inline SceneObject* fakeObject(void* address)
{
   return static_cast<SceneObject*>(address);
}

inline U32 countOf(const std::string& text, const std::string& what)
{
   U32 count = 0;
   for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++count;
   return count;
}
