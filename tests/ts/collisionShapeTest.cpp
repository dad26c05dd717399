// Physics collision shapes made of a shape instance's collision meshes:
// surface bits from material names, the meshes that are left out, the index
// order ODE sees, following the owner and its nodes, and rays that land on a
// hilly ground where its triangles are.
#include "physics/vodeCollisionShape.h"
#include "shapeTestUtil.h"
#include "sim/sceneObject.h"
#include "ts/tsShapeInstance.h"

#include <ode/ode.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Adds nothing to a scene object. The tests need an owner only for its transform, its category
// bits and its address, which the geoms carry.
class Owner : public SceneObject
{
};

// Each test gets a new physics world. Shapes declared inside a test are destroyed when its body
// ends, before TearDown shuts the world down, so they can still release their geoms.
class CollisionShapeTest : public ::testing::Test
{
protected:
   void SetUp() override { vode::init(); }
   void TearDown() override { vode::shutdown(); }
};

/// One collision box on a node lifted by 2, in the material given, and a
/// strip quad beside it whose mesh ODE never sees.
std::string boxAndStrip(const char* material)
{
   // The nodes are numbered in the order given, so root is 0 and lift is 1, and ColBox comes
   // before ColStrip. The tests below index by these positions.
   return std::string("version 29\nmaterial \"") + material + "\"\n" +
          "node root\nnode lift parent root translate 0 0 2\n"
          "object ColBox node lift\nmesh box 1 1 1 material \"" + material + "\"\n"
          "object ColStrip node root\nmesh quad 1 1 as strip\n"
          "detail Collision-1 -1\n";
}

// ODE may be built with single or double precision, so its values are narrowed to F32 before they
// are compared.
Point3F geomPosition(dGeomID geom)
{
   const dReal* p = dGeomGetPosition(geom);
   return Point3F(F32(p[0]), F32(p[1]), F32(p[2]));
}

} // namespace

TEST(CollisionShapeMaterials, SurfaceBitsFromNames)
{
   const struct
   {
      const char* name;
      U32 bits;
   } cases[] = {
      {"Old_CONCRETE_Wall", 0x2},  {"terrain_decal", 0x1 | 0x200 | 0x100},
      {"grass_terrain", 0x208},    {"wet dirt and grass", 0x4},
      {"", 0x1},                   {"Metal", 0x40},
      {"stained glass", 0x80},     {"water_decal", 0x110},
   };
   for (const auto& c : cases)
      EXPECT_EQ(vode::getSurfaceMaterialBits(c.name), c.bits) << c.name;
}

TEST_F(CollisionShapeTest, AShapeWithoutCollisionDetailsIsAnEmptyIgnoredSpace)
{
   std::unique_ptr<TSShape> shape =
      makeShape("version 29\nobject box subtree 0\nmesh box 1 1 1\ndetail all 8\n");
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   Owner owner;
   vode::CollisionShape collision;
   collision.build(&owner, &instance, true, true);
   ASSERT_TRUE(collision.getSpace());
   EXPECT_EQ(collision.getCategoryBits(), 0u);
   EXPECT_EQ(dSpaceGetNumGeoms(collision.getSpace()), 0);
   // In ODE a space is itself a geom, so the space's handle may be cast to ask which space
   // contains it.
   EXPECT_EQ(dGeomGetSpace(reinterpret_cast<dGeomID>(collision.getSpace())),
             vode::getSpace(vode::Ignored));

   // No instance: nothing is made.
   collision.build(&owner, nullptr, true, true);
   EXPECT_EQ(collision.getSpace(), nullptr);
}

TEST_F(CollisionShapeTest, GeomsCarryTheirSurfaceAndLeaveStripMeshesOut)
{
   std::unique_ptr<TSShape> shape = makeShape(boxAndStrip("Old_CONCRETE_Wall"));
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   Owner owner;
   vode::CollisionShape collision;
   collision.build(&owner, &instance, true, true);

   // Both objects are recorded; the strip's has no mesh and so no geom.
   ASSERT_EQ(collision.getObjects().size(), 2u);
   EXPECT_EQ(collision.getObjects()[1].meshes.size(), 0u);
   ASSERT_EQ(collision.getObjects()[0].meshes.size(), 1u);
   EXPECT_EQ(dSpaceGetNumGeoms(collision.getSpace()), 1);
   EXPECT_EQ(collision.getCategoryBits(), 0x2u);
   dGeomID space = reinterpret_cast<dGeomID>(collision.getSpace());
   // The enclosing space carries the same bits as its geom. ODE compares bits at the space too, so
   // without them the geoms inside would not be reached.
   EXPECT_EQ(dGeomGetCategoryBits(space), 0x2u);
   EXPECT_EQ(dGeomGetSpace(space), vode::getSpace(vode::HardCollidees));

   // Every triangle (a, b, c) reaches ODE as (a, c, b).
   const vode::CollisionShape::Mesh& mesh = collision.getObjects()[0].meshes[0];
   const TSMesh* source = instance.meshObjects[0].getMesh(0);
   // Must hold before the loop, which indexes both lists with the same k.
   ASSERT_EQ(mesh.indices.size(), size_t(source->indices.size()));
   for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3)
   {
      EXPECT_EQ(mesh.indices[k], source->indices[k]);
      EXPECT_EQ(mesh.indices[k + 1], source->indices[k + 2]);
      EXPECT_EQ(mesh.indices[k + 2], source->indices[k + 1]);
   }
   const vode::CollisionShape::PrimGroup& group = mesh.groups[0];
   EXPECT_EQ(dGeomGetCategoryBits(group.geom), 0x2u);
   // No collide bits of its own: ODE tests a pair when either side's collide bits match the
   // other's category, so these geoms are hit only by something that looks for their category.
   EXPECT_EQ(dGeomGetCollideBits(group.geom), 0u);
   // The owner is stored with the geom; a ray hit on it reports that object, as the ground test
   // below checks.
   EXPECT_EQ(dGeomGetData(group.geom), &owner);
   EXPECT_EQ(group.color[0], 75);

   collision.clear();
   EXPECT_EQ(collision.getSpace(), nullptr);
   EXPECT_TRUE(collision.getObjects().empty());
}

TEST_F(CollisionShapeTest, GeomsFollowTheOwnerAndNodesOnlyWhenAsked)
{
   std::unique_ptr<TSShape> shape = makeShape(boxAndStrip("wood"));
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   Owner owner;
   MatrixF place;
   // The owner is placed before either shape is built, so even the one that will not follow starts
   // at the right spot.
   place.setPosition(Point3F(10, 0, 0));
   owner.setTransform(place);

   vode::CollisionShape still;
   still.build(&owner, &instance, false, false);
   vode::CollisionShape following;
   following.build(&owner, &instance, true, true);
   dGeomID stillGeom = still.getObjects()[0].meshes[0].groups[0].geom;
   dGeomID followingGeom = following.getObjects()[0].meshes[0].groups[0].geom;
   // The owner's x of 10 and the lift node's height of 2 add up to (10, 0, 2).
   EXPECT_EQ(geomPosition(stillGeom), Point3F(10, 0, 2));
   EXPECT_EQ(geomPosition(followingGeom), Point3F(10, 0, 2));

   place.setPosition(Point3F(-4, 5, 1));
   owner.setTransform(place);
   // Node 1 is the lift node. With the owner at (-4, 5, 1) and the node now at height 3, the
   // following geom belongs at (-4, 5, 4).
   instance.nodeTransforms[1].setPosition(Point3F(0, 0, 3));
   still.updateTransforms();
   following.updateTransforms();
   EXPECT_EQ(geomPosition(stillGeom), Point3F(10, 0, 2));
   EXPECT_EQ(geomPosition(followingGeom), Point3F(-4, 5, 4));

   // An owner whose place is not a number leaves the geoms where they were.
   instance.nodeTransforms[1].setPosition(Point3F(std::numeric_limits<F32>::quiet_NaN(), 0, 0));
   following.updateTransforms();
   EXPECT_EQ(geomPosition(followingGeom), Point3F(-4, 5, 4));

   // Outside surface-material mode the geoms and their space take the
   // owner's bits when they change.
   owner.setCategoryBits(0x4000);
   still.updateCategoryBits();
   following.updateCategoryBits();
   EXPECT_EQ(dGeomGetCategoryBits(stillGeom), 0x4000u);
   EXPECT_EQ(dGeomGetCategoryBits(reinterpret_cast<dGeomID>(still.getSpace())), 0x4000u);
   // This shape took its bits from the material, wood, so the owner's new bits do not replace
   // them.
   EXPECT_EQ(dGeomGetCategoryBits(followingGeom), 0x20u);
}

TEST_F(CollisionShapeTest, RaysLandOnTheGroundsTriangles)
{
   std::ifstream file(std::string(GAME_TEST_DATA) + "/../sample/shapes/ground.shape");
   std::stringstream text;
   text << file.rdbuf();
   std::unique_ptr<TSShape> shape = makeShape(text.str());
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   Owner owner;
   // The owner's bit differs from the ground's, so the 0x208 found below can only come from the
   // material: 0x200 for terrain and 0x8 for grass.
   owner.setCategoryBits(0x1);
   vode::CollisionShape collision;
   collision.build(&owner, &instance, true, true);
   EXPECT_EQ(collision.getCategoryBits(), 0x208u);

   // The height under (x, y): the highest triangle, by barycentric weights,
   // of the meshes of the collision detail's subtree (the drawn ground is
   // one of its objects, so both grids are there).
   std::vector<const TSMesh*> meshes;
   for (const auto& object : instance.meshObjects)
      for (S32 slot = 0; slot < object.meshCount; ++slot)
         if (const TSMesh* mesh = object.getMesh(slot))
            meshes.push_back(mesh);
   ASSERT_EQ(meshes.size(), 2u);
   auto heightAt = [&meshes](F32 x, F32 y) {
      // Starts at minus infinity, so a spot that no triangle covers fails the comparison instead
      // of passing as height 0.
      F32 height = -std::numeric_limits<F32>::infinity();
      for (const TSMesh* grid : meshes)
         for (S32 k = 0; k + 2 < grid->indices.size(); k += 3)
         {
            const Point3F& a = grid->verts[grid->indices[k]];
            const Point3F& b = grid->verts[grid->indices[k + 1]];
            const Point3F& c = grid->verts[grid->indices[k + 2]];
            // Twice the signed area of the triangle seen from above. Its sign cancels in the
            // divisions below, so the winding does not matter.
            const F32 area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            // A triangle that is vertical or collapsed has no area from above, and dividing by it
            // would give weights that are not numbers.
            if (area == 0.0f)
               continue;
            // Weights of b and c; a gets the rest. For a = (0, 0), b = (2, 0), c = (0, 2) and the
            // point (0.5, 0.5), area is 4 and both weights are 1 / 4. The point is inside when
            // neither weight is negative and their sum is at most 1.
            const F32 wb = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / area;
            const F32 wc = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / area;
            if (wb >= 0 && wc >= 0 && wb + wc <= 1)
               height = std::max(height, a.z + wb * (b.z - a.z) + wc * (c.z - a.z));
         }
      return height;
   };
   for (const Point3F& at : {Point3F(3.3f, 7.1f, 0), Point3F(20.5f, 41.2f, 0),
                             Point3F(57.9f, 12.25f, 0), Point3F(33, 33, 0)})
   {
      SCOPED_TRACE(at.x);
      vode::RayCastResult result;
      // The mask 0xFF shares only the bit 0x8 with the ground's 0x208, and one shared bit is
      // enough for a hit.
      ASSERT_TRUE(vode::castRay(&result, Point3F(at.x, at.y, 50), Point3F(at.x, at.y, -50), 0xFF,
                                nullptr));
      EXPECT_EQ(result.object, &owner);
      EXPECT_EQ(result.categoryBits, 0x208u);
      EXPECT_NEAR(result.point.z, heightAt(at.x, at.y), 1e-4f);
      // A ray from above must meet the upper side. If the triangles reached ODE with the wrong
      // winding, the normal would point down.
      EXPECT_GT(result.normal.z, 0.0f);
   }
}

TEST_F(CollisionShapeTest, OddMeshesGiveDefinedResults)
{
   struct Case
   {
      const char* what;
      const char* meshes;
      S32 geoms;
   };
   // A skinned mesh gives no geom. The raw mesh holds a triangle that repeats one vertex, one
   // whose corners lie on a line and one real one, and still gives a geom. The grid has 106 * 103
   // cells of 6 indices, which is 65,508, close below the 16-bit limit of 65,535.
   const Case cases[] = {
      {"a skinned mesh", "node root\nobject Col subtree 0\nmesh box 1 1 1 skin root\n", 0},
      {"degenerate and zero-area triangles",
       "object Col subtree 0\nmesh raw\nvertex 0 0 0\nvertex 1 0 0\nvertex 2 0 0\n"
       "vertex 0 1 0\ntris 0 0 0 0 1 2 0 3 1\n",
       1},
      {"a mesh of 65,508 indices", "object Col subtree 0\nmesh grid 106 103 1 1\n", 1},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      std::unique_ptr<TSShape> shape =
         makeShape(std::string("version 29\n") + c.meshes + "detail Collision-1 -1\n");
      ASSERT_TRUE(shape);
      TSShapeInstance instance(shape.get(), false);
      Owner owner;
      vode::CollisionShape collision;
      collision.build(&owner, &instance, true, false);
      EXPECT_EQ(dSpaceGetNumGeoms(collision.getSpace()), c.geoms);
      collision.updateTransforms();
      vode::RayCastResult result;
      // The results of both rays, through ODE and through the shape instance, are not compared.
      // These meshes only have to get through the calls.
      vode::castRay(&result, Point3F(0.3f, 0.2f, 5), Point3F(0.3f, 0.2f, -5), 0xFFFFFFFF, nullptr);
      RayHit hit;
      instance.castRay(Point3F(0.3f, 0.2f, 5), Point3F(0.3f, 0.2f, -5), &hit, 0);
   }

   // A material the list does not hold names no surface.
   std::unique_ptr<TSShape> shape = makeShape(boxAndStrip("grass"));
   ASSERT_TRUE(shape);
   // The shape has a single material, so 999 lies outside its list. The index is changed before
   // the instance and the collision shape are made, and the box then gets the default bit 0x1
   // instead of grass's 0x8.
   shape->meshes[0]->primitives[0].matIndex = 999;
   TSShapeInstance instance(shape.get(), false);
   Owner owner;
   vode::CollisionShape collision;
   collision.build(&owner, &instance, true, true);
   EXPECT_EQ(collision.getCategoryBits(), 0x1u);
}
