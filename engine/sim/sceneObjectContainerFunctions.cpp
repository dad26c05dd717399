// The script functions of the spatial queries.  Script reaches the server
// container only.  A vector argument with numbers missing reads them as 0.
#include "sim/sceneObjectContainer.h"

#include "collision/earlyOutPolyList.h"
#include "console/console.h"
#include "console/scriptVectors.h"
#include "console/sim.h"
#include "sim/sceneObject.h"

/// "0" when nothing is hit, else "id x y z nx ny nz": the object hit, the
/// point and the surface normal.  The optional fourth argument names an
/// object the ray passes through.
ConsoleFunction(containerRayCast, const char*, 4, 5, "")
{
   const Point3F start = Con::scanVector(argv[1]);
   const Point3F end = Con::scanVector(argv[2]);
   const U32 mask = U32(strToInt(argv[3]));
   SceneObject* exempt = argc > 4 ? dynamic_cast<SceneObject*>(Sim::findObject(argv[4])) : nullptr;

   if (exempt)
      exempt->disableCollision();
   RayHit hit;
   hit.material = 0;
   const bool found = gServerContainer.castRay(start, end, mask, &hit);
   if (exempt)
      exempt->enableCollision();

   if (!found || !hit.object)
      return "0";
   constexpr U32 Size = 256;
   char* text = Con::getReturnBuffer(Size);
   strFormat(text, Size, "%d %g %g %g %g %g %g", S32(hit.object->getId()), hit.point.x,
             hit.point.y, hit.point.z, hit.normal.x, hit.normal.y, hit.normal.z);
   return text;
}

/// True when no object of the mask has a polygon inside the box around the
/// centre; a missing y or z radius is the x radius.
ConsoleFunction(containerBoxEmpty, bool, 4, 6, "")
{
   const U32 mask = U32(strToInt(argv[1]));
   const Point3F center = Con::scanVector(argv[2]);
   const F32 xRadius = strToFloat(argv[3]);
   const F32 yRadius = argc > 4 ? strToFloat(argv[4]) : xRadius;
   const F32 zRadius = argc > 5 ? strToFloat(argv[5]) : xRadius;
   const Box3F box(center.x - xRadius, center.y - yRadius, center.z - zRadius,
                   center.x + xRadius, center.y + yRadius, center.z + zRadius);

   // The box's faces, outward.
   EarlyOutPolyList list;
   list.mPlaneList.push_back(PlaneF(box.min, Point3F(-1, 0, 0)));
   list.mPlaneList.push_back(PlaneF(box.max, Point3F(0, 1, 0)));
   list.mPlaneList.push_back(PlaneF(box.max, Point3F(1, 0, 0)));
   list.mPlaneList.push_back(PlaneF(box.min, Point3F(0, -1, 0)));
   list.mPlaneList.push_back(PlaneF(box.min, Point3F(0, 0, -1)));
   list.mPlaneList.push_back(PlaneF(box.max, Point3F(0, 0, 1)));
   return !gServerContainer.buildPolyList(box, mask, &list);
}

ConsoleFunction(initContainerRadiusSearch, void, 4, 4, "")
{
   gServerContainer.initRadiusSearch(Con::scanVector(argv[1]), strToFloat(argv[2]),
                                     U32(strToInt(argv[3])));
}

ConsoleFunction(containerSearchNext, S32, 1, 1, "") { return S32(gServerContainer.searchNext()); }

ConsoleFunction(containerSearchCurrDist, F32, 1, 1, "")
{
   return gServerContainer.searchCurrDist();
}

ConsoleFunction(containerSearchCurrRadiusDist, F32, 1, 1, "")
{
   return gServerContainer.searchCurrRadiusDist();
}
