// The physics layer's script functions: the collision-drawing switch, the
// world's CFM and ERP, and a dump of the five spaces.
#include "physics/vode_local.h"

#include "console/console.h"
#include "sim/sceneObject.h"

#include <cinttypes>
#include <cmath>

namespace vode {

namespace {

/// Space dump headers, in the order the enum lists the spaces.
const char* const SpaceHeaders[SpaceCount] = {
   "= Colliders ======================================================",
   "= Hard Collidees =================================================",
   "= Soft Collidees =================================================",
   "= Contexts =======================================================",
   "= Ignored =======================================================",
};

// Returns the whole output line, so dumpGeom prints it as it is; a class without a case here, such
// as a ray, gets the fallback text.
const char* geomTypeLine(int geomClass)
{
   switch (geomClass)
   {
   case dSphereClass:
      return "     type: Sphere";
   case dBoxClass:
      return "     type: Box";
   case dCapsuleClass:
      return "     type: Capsule";
   case dPlaneClass:
      return "     type: Plane";
   case dTriMeshClass:
      return "     type: TriMesh";
   case dSimpleSpaceClass:
      return "     type: SimpleSpace";
   case dHashSpaceClass:
      return "     type: HashSpace";
   case dQuadTreeSpaceClass:
      return "     type: QuadTreeSpace";
   default:
      return "     type: <no case in switch>";
   }
}

// Both bounds are exclusive, and a NaN fails both comparisons, so it counts as outside just as
// 10000 does.
bool insideDumpRange(dReal value) { return value > -10000 && value < 10000; }

// Prints one entry of the dump; the index is the geom's place within its space at this moment, not
// a lasting identity. A geom without an owner shows a zero address and skips the name, class, id
// and type.
void dumpGeom(int index, dGeomID geom)
{
   // Handles and owners print whole, as the addresses they are.
   Con::printf("%3i) id: 0x%08" PRIxPTR, index, uintptr_t(geom));
   Con::printf("%s", geomTypeLine(dGeomGetClass(geom)));
   SceneObject* object = ownerOf(geom);
   Con::printf("     sceneobject: 0x%08" PRIxPTR, uintptr_t(object));
   if (object)
   {
      const char* name = object->getName();
      Con::printf("       name: %s", name ? name : "");
      Con::printf("       className: %s", object->getClassName());
      Con::printf("       id: %i", S32(object->getId()));
      Con::printf("       type: %s", object->isGhost() ? "client" : "server");
   }
   Con::printf("     category bits: 0x%08x", U32(dGeomGetCategoryBits(geom)));
   Con::printf("     collide bits: 0x%08x", U32(dGeomGetCollideBits(geom)));
   // ODE gives a space no position, so its entry ends here; its members are not walked, and a
   // nested space shows as a single entry.
   if (dGeomIsSpace(geom))
      return;
   const dReal* p = dGeomGetPosition(geom);
   const char* format = "     pos: [ %.4f, %.4f %.4f ]";
   // One coordinate out of range sends the whole line to the error output: (0, 0, -12000) goes
   // there, (0, 0, -500) does not.
   if (insideDumpRange(p[0]) && insideDumpRange(p[1]) && insideDumpRange(p[2]))
      Con::printf(format, p[0], p[1], p[2]);
   else
      Con::errorf(format, p[0], p[1], p[2]);
}

} // namespace

} // namespace vode

ConsoleFunction(vodeToggleCollisionRender, void, 0, 0, "")
{
   vode::gCollisionRender = !vode::gCollisionRender;
}

// argv[0] is the function's own name, so a count of 3 means two values: CFM first, then ERP.
ConsoleFunction(vodeSet_CFM_ERP, void, 3, 3, "")
{
   dWorldID world = vode::getWorld();
   if (!world)
      return;
   dWorldSetCFM(world, strToFloat(argv[1]));
   dWorldSetERP(world, strToFloat(argv[2]));
}

ConsoleFunction(vodeDumpCollisionSpace, void, 0, 0, "")
{
   Con::printf("ODE collision space dump:");
   for (U32 space = vode::Colliders; space < vode::SpaceCount; ++space)
   {
      Con::printf("%s", vode::SpaceHeaders[space]);
      dSpaceID handle = vode::getSpace(vode::Space(space));
      // The header is already out by now, so a space that does not exist still shows as an empty
      // section.
      if (!handle)
         continue;
      const int count = dSpaceGetNumGeoms(handle);
      for (int i = 0; i < count; ++i)
         vode::dumpGeom(i, dSpaceGetGeom(handle, i));
   }
}
