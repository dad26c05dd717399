// Shape instances without drawing: construction on odd shapes, detail
// selection by size and by error, motion-trail slots and fading, the use
// count, material copies and shader queries, and node and object lookups.
#include "render/shader.h"
#include "shapeTestUtil.h"
#include "ts/tsMaterialList.h"
#include "ts/tsShapeInstance.h"

#include <cmath>

namespace {

/// Details of 40, 20 and 10 pixels, nothing below 5.
const char* const kThreeDetails = R"(version 29
smallest 5
node root
node tip parent root translate 0 0 2
object Body node root
mesh box 1 1 1
mesh box 1 1 1
mesh box 1 1 1
detail d0 40
detail d1 20 objectdetail 1
detail d2 10 objectdetail 2
)";

} // namespace

// One instance serves every case, so each selection must fully replace the detail and blend left
// by the one before.
TEST(ShapeInstance, DetailsByPixelSize)
{
   std::unique_ptr<TSShape> shape = makeShape(kThreeDetails);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   struct Case
   {
      F32 pixels;
      S32 detail;
      F32 intraDetail;
   };
   // The blend is how far the size has come from the chosen detail's size toward the next finer
   // one: 30 pixels gives (30 - 20) / (40 - 20) = 0.5. Detail 0 has no finer one and its own size
   // serves as the span, (50 - 40) / 40 = 0.25, capped at 1 for 100 pixels. 8 is below the
   // coarsest detail but above the smallest visible size, so detail 2 stays at 0; exactly 5
   // already counts as too small.
   const Case cases[] = {{50, 0, 0.25f}, {30, 1, 0.5f}, {8, 2, 0.0f},    {5, -1, 0.0f},
                         {15, 2, 0.5f},  {100, 0, 1.0f}, {25, 1, 0.25f}, {4, -1, 0.0f}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.pixels);
      EXPECT_EQ(instance.selectDetailByPixelSize(c.pixels), c.detail);
      EXPECT_EQ(instance.getCurrentDetail(), c.detail);
      EXPECT_FLOAT_EQ(instance.getCurrentIntraDetail(), c.intraDetail);
   }

   // Chosen by distance, the coarsest visible detail is the least drawn.
   for (F32 distance : {0.01f, 1.0f, 10.0f, 1000.0f, 1.0e9f})
      EXPECT_GE(instance.selectCurrentDetailByDistance(distance), 0) << distance;

   // The blend is clamped to 0 through 1 on setting: 1.7 becomes 1 and -0.5 becomes 0.
   instance.setCurrentDetail(2, 1.7f);
   EXPECT_EQ(instance.getCurrentDetail(), 2);
   EXPECT_EQ(instance.getCurrentIntraDetail(), 1.0f);
   instance.setCurrentDetail(0, -0.5f);
   EXPECT_EQ(instance.getCurrentDetail(), 0);
   EXPECT_EQ(instance.getCurrentIntraDetail(), 0.0f);
   EXPECT_TRUE(instance.hasSolid());
   EXPECT_FALSE(instance.hasTranslucency());
}

TEST(ShapeInstance, DetailsByErrorTolerance)
{
   // Average errors 0.1, 0.2 and 0.4: detail i is good for tolerances above
   // ten times its error, blending toward the coarser detail's limit.
   std::string text = kThreeDetails;
   // Inserts the errors right after each detail's size, so that the first line becomes `detail d0
   // 40 error 0.1 0.1` and the later ones keep their `objectdetail` part behind it.
   for (auto [name, error] : {std::pair{"d0 40", "0.1"}, {"d1 20", "0.2"}, {"d2 10", "0.4"}})
   {
      const size_t at = text.find(name) + std::strlen(name);
      text.insert(at, std::string(" error ") + error + " " + error);
   }
   std::unique_ptr<TSShape> shape = makeShape(text);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   struct Case
   {
      F32 tolerance;
      S32 detail;
      F32 intraDetail;
   };
   // Ten times the errors gives the lower limits 1, 2 and 4. A tolerance of 3 lies between 2 and
   // 4, so detail 1 is chosen, halfway, with a blend of 0.5. The coarsest detail has no coarser
   // neighbour, and its range ends at 200 x 0.4 = 80.
   const Case cases[] = {
      {100.0f, 2, 0.0f}, // above 200 x the coarsest error: coarsest, at its far end
      {5.0f, 2, 1.0f - (5.0f - 4.0f) / (80.0f - 4.0f)},
      {3.0f, 1, 1.0f - (3.0f - 2.0f) / (4.0f - 2.0f)},
      {1.5f, 0, 1.0f - (1.5f - 1.0f) / (2.0f - 1.0f)},
      {0.5f, 0, 1.0f}, // even detail 0 errs too much: the finest there is
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.tolerance);
      EXPECT_EQ(instance.selectDetailByErrorTolerance(c.tolerance), c.detail);
      EXPECT_NEAR(instance.getCurrentIntraDetail(), c.intraDetail, 1e-5f);
   }
}

TEST(ShapeInstance, OddShapesGiveNeutralResults)
{
   // In turn: nothing at all, an object without a detail, and a node without a detail. No detail
   // means -1 from each selection and no solid or translucent part.
   for (const char* text : {"version 29\n", "version 29\nobject o subtree 0\nmesh box 1 1 1\n",
                            "version 29\nnode n\n"})
   {
      SCOPED_TRACE(text);
      std::unique_ptr<TSShape> shape = makeShape(text);
      ASSERT_TRUE(shape);
      TSShapeInstance instance(shape.get(), true);
      EXPECT_EQ(instance.selectDetailByPixelSize(100.0f), -1);
      EXPECT_EQ(instance.selectCurrentDetailByDistance(1.0f), -1);
      EXPECT_FALSE(instance.hasSolid());
      EXPECT_FALSE(instance.hasTranslucency());
      // 0 is the answer whether or not there is a node to find, so a caller must know that the
      // instance has nodes before using it as an index.
      EXPECT_EQ(instance.findNearestNode(Point3F(0, 0, 0)), 0);
      // Node 0 is a valid end for a trail only where a node exists. The slot is then 0 because
      // each pass builds a new instance.
      EXPECT_EQ(instance.addMotionTrail(0, 0, ColorF(1, 1, 1, 1), "", 1.0f),
                instance.nodeTransforms.empty() ? -1 : 0);
      Shader* shaders[2];
      EXPECT_EQ(instance.getMeshObjectShaders(shaders, 2, 0), 0);
      // Nothing to compare here: the call has to return with no detail to draw.
      instance.render(0, 1.0f);
   }
   // Not a shape at all.
   TSShapeInstance none(static_cast<ResourceObj*>(nullptr), true);
   // An instance without a shape must answer these queries and render without reading through the
   // null shape.
   EXPECT_EQ(none.getNumDetails(), 0);
   EXPECT_EQ(none.selectDetailByPixelSize(10.0f), -1);
   none.render();
}

TEST(ShapeInstance, MotionTrailSlotsAndFading)
{
   std::unique_ptr<TSShape> shape = makeShape(kThreeDetails);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   const ColorF white(1, 1, 1, 1);
   // A lifetime of 0 is refused, since points fade by dt / lifetime. The next two calls are
   // refused for their nodes: the shape has nodes 0 and 1, so -1 and 2 are out of range.
   EXPECT_EQ(instance.addMotionTrail(0, 1, white, "", 0.0f), -1);
   EXPECT_EQ(instance.addMotionTrail(-1, 1, white, "", 1.0f), -1);
   EXPECT_EQ(instance.addMotionTrail(0, 2, white, "", 1.0f), -1);
   for (S32 i = 0; i < TSShapeInstance::MaxMotionTrails; ++i)
      ASSERT_EQ(instance.addMotionTrail(0, 1, white, "", 1.0f), i);
   // With every slot taken the answer is -1, and no running trail is replaced.
   EXPECT_EQ(instance.addMotionTrail(0, 1, white, "", 1.0f), -1);
   // Only slot 5 is freed; the two calls after it name no trail and must change nothing. The next
   // trail then fills the gap at 5, this time with a lifetime of 2 seconds.
   instance.removeMotionTrail(5);
   instance.removeMotionTrail(-1);
   instance.removeMotionTrail(128);
   EXPECT_EQ(instance.addMotionTrail(0, 1, white, "", 2.0f), 5);

   // Points fade at dt / lifetime; faded ones go, oldest first.
   const MatrixF placed(Point3F(0, 0, 0), Point3F(10, 0, 0));
   const Point3F scale(1, 1, 3);
   // Each update ages the points already there and then adds one at full life. After two updates
   // the older point has 1 - 0.5 / 2 = 0.75 left and the newer one 1.
   instance.updateMotionTrails(0.5f, placed, scale);
   instance.updateMotionTrails(0.5f, placed, scale);
   const TSShapeInstance::MotionTrail* trail = instance.getMotionTrail(5);
   ASSERT_NE(trail, nullptr);
   ASSERT_EQ(trail->points.size(), 2u);
   EXPECT_FLOAT_EQ(trail->points[0].life, 0.75f);
   EXPECT_EQ(trail->points[1].pointA, Point3F(10, 0, 0));
   // Scale applies before placement: the tip at z 2 becomes z 6 under a z scale of 3, then moves
   // by 10 along x.
   EXPECT_EQ(trail->points[1].pointB, Point3F(10, 0, 6));
   // 4 / 2 takes two whole lives, so both old points go and the one added by this update is left.
   instance.updateMotionTrails(4.0f, placed, scale);
   ASSERT_EQ(trail->points.size(), 1u);
   EXPECT_EQ(trail->points[0].life, 1.0f);
}

TEST(ShapeInstance, UseCountMaterialCopiesAndShaderQueries)
{
   std::unique_ptr<TSShape> shape = makeShape(R"(version 29
material red
material blue
material plain alphatest
object a subtree 0
mesh raw
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0
tris material red 0 1 2
tris material blue 0 1 2
tris material red 0 2 1
object b subtree 0
mesh box 1 1 1 material plain
detail d 1
)");
   ASSERT_TRUE(shape);
   TextureFolder textures({"red.png", "blue.png", "plain.png"});
   // The path has to be set before the instance is built, as that is when the textures are looked
   // for; it is static, so it is cleared right after.
   TSShape::setTexturePath(textures.path.c_str());
   TSShapeInstance instance(shape.get(), true);
   TSShape::setTexturePath(nullptr);
   // A release at zero must stay at zero, otherwise the addUse below would not bring the count to
   // 1.
   instance.releaseUse();
   EXPECT_EQ(instance.getUseCount(), 0);
   instance.addUse();
   EXPECT_EQ(instance.getUseCount(), 1);

   // Until it is cloned, the instance works on the shape's own list, so changes made through it
   // reach the shape.
   TSMaterialList* own = shape->materialList;
   ASSERT_EQ(instance.getMaterialList(), own);
   Shader* shaders[8] = {};
   ASSERT_EQ(instance.getMaterialShaders(shaders, 8, 0), 3);
   // The second argument is the room in the array and caps the result. The third filters by shader
   // type, with 0 for no filter; an id that no shader has gives 0, and the three materials share
   // one type.
   EXPECT_EQ(instance.getMaterialShaders(shaders, 0, 0), 0);
   EXPECT_EQ(instance.getMaterialShaders(shaders, 8, 0x12345), 0);
   EXPECT_EQ(instance.getMaterialShaders(shaders, 8, shaders[0]->getTypeId()), 3);

   // Each primitive's shader once, in primitive order.
   Shader* objectShaders[8] = {};
   // Object a has primitives in red, blue and red, so red's shader is listed once and the answer
   // is 2, not 3.
   EXPECT_EQ(instance.getMeshObjectShaders(objectShaders, 8, 0), 2);
   EXPECT_EQ(objectShaders[0], own->getShader(0));
   EXPECT_EQ(objectShaders[1], own->getShader(1));
   EXPECT_EQ(instance.getMeshObjectShaders(objectShaders, 1, 0), 1);
   // There are objects 0 and 1 only; an index past either end gives 0 shaders.
   EXPECT_EQ(instance.getMeshObjectShaders(objectShaders, 8, 2), 0);
   EXPECT_EQ(instance.getMeshObjectShaders(objectShaders, 8, -1), 0);

   // The alpha-tested material's toon shader tests alpha.
   ShaderParameter alphaTest;
   alphaTest.type = ShaderParameter::Bool;
   ASSERT_TRUE(own->getShader(2)->getParameter(alphaTest, hashNameNoCase("useAlphaTest")));
   EXPECT_TRUE(alphaTest.boolValue);

   instance.cloneMaterialList();
   TSMaterialList* copy = instance.getMaterialList();
   ASSERT_NE(copy, own);
   // A second clone must keep the first copy, or pointers to that list and changes made to its
   // shaders would be lost.
   instance.cloneMaterialList();
   EXPECT_EQ(instance.getMaterialList(), copy);
   // The copy has shaders of its own. That is why clearing the flag on the copy below must leave
   // the shape's shader still testing alpha.
   ASSERT_NE(copy->getShader(0), own->getShader(0));
   ShaderParameter colour;
   colour.type = ShaderParameter::Bool;
   colour.boolValue = false;
   copy->getShader(2)->setParameter(hashNameNoCase("useAlphaTest"), colour);
   ASSERT_TRUE(own->getShader(2)->getParameter(alphaTest, hashNameNoCase("useAlphaTest")));
   EXPECT_TRUE(alphaTest.boolValue);
}

// `tip` and `twin` have the same transform on purpose: together they make the tie for the
// nearest-node lookup.
TEST(ShapeInstance, NodesAndObjects)
{
   std::unique_ptr<TSShape> shape = makeShape(R"(version 29
node root translate 1 0 0
node tip parent root rotate 0 0 1 90 translate 0 2 0
node twin parent root rotate 0 0 1 90 translate 0 2 0
object Qx_Trunk node root
mesh box 1 1 1
object Qx_Limb node tip
mesh box 1 1 1
detail d 1
)");
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   MatrixF tip;
   // The root's (1, 0, 0) plus the tip's own (0, 2, 0) puts the tip at (1, 2, 0).
   instance.getNodeTransform(&tip, 1);
   EXPECT_NEAR(tip.getPosition().x, 1.0f, 1e-6f);
   EXPECT_NEAR(tip.getPosition().y, 2.0f, 1e-6f);

   // Local transforms are composed up the chain to give the same.
   instance.setKeepNodeTransformsLocal(true);
   // The transforms are worked out afresh after the switch, so that nodeTransforms holds local
   // ones before it is read.
   instance.animateAllSubtrees(true);
   MatrixF composed;
   instance.getNodeTransform(&composed, 1);
   for (S32 i = 0; i < 16; ++i)
      EXPECT_NEAR(composed[i], tip[i], 1e-6f) << i;
   // In this mode nodeTransforms holds the offset from the parent, not the place in the object.
   // Code that needs the latter has to go through getNodeTransform.
   EXPECT_EQ(instance.nodeTransforms[1].getPosition(), Point3F(0, 2, 0));
   // Back to composed transforms before the nearest-node lookups, whose points are given in object
   // space.
   instance.setKeepNodeTransformsLocal(false);
   instance.animateAllSubtrees(true);

   // Ties go to the lowest index.
   EXPECT_EQ(instance.findNearestNode(Point3F(1, 1.9f, 0)), 1);
   EXPECT_EQ(instance.findNearestNode(Point3F(0.9f, 0, 0)), 0);

   // Names are interned without regard to case program-wide: this one is
   // used nowhere else.
   EXPECT_EQ(instance.findMeshObject("Qx_Limb"), &instance.meshObjects[1]);
   EXPECT_EQ(instance.findMeshObject("Qx_Trunk"), &instance.meshObjects[0]);
   // Lookup wants the exact spelling: the same letters in another case find nothing, and neither
   // does a null name.
   EXPECT_EQ(instance.findMeshObject("qx_limb"), nullptr);
   EXPECT_EQ(instance.findMeshObject("QX_TRUNK"), nullptr);
   EXPECT_EQ(instance.findMeshObject(nullptr), nullptr);
}
