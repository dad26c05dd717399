// What a shape queues for the scene traversal: one solid image, a
// translucent one while translucents are on (called back only when the shape
// has translucent meshes), the images of the slots mounted at the time, a
// single image under a debug view, once per state and key; and the planar
// shadow's strength and light.
#include "core/resourceManager.h"
#include "game/shapeBaseImageData.h"
#include "game/staticShape.h"
#include "gameTestHelpers.h"
#include "physics/vode.h"
#include "render/lightManager.h"
#include "sceneGraph/sceneGraph.h"
#include "sceneGraph/sceneState.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Each test builds a fresh SceneState, hands it to a shape's prepRenderImage or
// prepShadowRenderImage, and reads back the opaque and point image lists. The fixture installs the
// two shape texts below as resources, from which shape and image datablocks are loaded by path.
// Switches such as the translucency flag live outside the shapes, so the tests set them before
// queueing and put them back. The shadow strength test needs none of this and calls a static
// function.
const char* const PlainBox = R"(
node root
object body node root
mesh box 1 1 1 at 0 0 0.5
detail detail64 64
)";

// The same box, except that its mesh uses a translucent material.
const char* const GlassBox = R"(
material glass translucent
node root
object body node root
mesh box 1 1 1 at 0 0 0.5 material glass
detail detail64 64
)";

// ShapeBase reads this through the function pointer set in SetUp, so a test changes the answer by
// assigning here. SetUp turns it on again for the next test.
bool sTranslucents = true;
bool translucentsOn() { return sTranslucents; }

struct ShapeDraw : ::testing::Test
{
   // Members are destroyed in reverse order, so the root goes before the graph it was added to.
   SceneGraph graph{false};
   SceneRoot root;
   // Stays null when addShape fails, which is why TearDown tests it.
   StaticShape* box = nullptr;

   void SetUp() override
   {
      graph.addObjectToScene(&root);
      ShapeBase::setTranslucencyQuery(translucentsOn);
      sTranslucents = true;
      installShape("shapes/drawbox.dts", PlainBox);
      installShape("shapes/glassbox.dts", GlassBox);
      box = addShape("DrawBoxData", "shapes/drawbox.dts", Point3F(0, 10, 0));
   }

   // A datablock already registered under dataName is reused, and path then has no effect. The
   // datablocks stay registered between tests, while the shapes do not: TearDown deletes box, and
   // a test deletes any other shape it adds. A failure is recorded here and gives null.
   StaticShape* addShape(const char* dataName, const char* path, const Point3F& at)
   {
      auto* data = dynamic_cast<StaticShapeData*>(Sim::findObject(dataName));
      if (!data)
      {
         data = new StaticShapeData;
         data->shapeName = StringTable->insert(path);
         char error[SimDataBlock::PreloadErrorSize] = {};
         // The steps stop at the first failure and only preload gets the error buffer, so the text
         // is empty when the id or the registration failed.
         if (!data->assignId() || !data->registerObject(dataName) || !data->preload(true, error))
         {
            ADD_FAILURE() << dataName << ": " << error;
            return nullptr;
         }
      }
      auto* shape = new StaticShape;
      shape->setDataBlock(data);
      shape->setTransform(MatrixF(Point3F(0, 0, 0), at));
      if (!shape->registerObject())
      {
         ADD_FAILURE() << "registering a shape of " << dataName;
         // The shape never became registered, so it is deleted directly and not through
         // deleteObject.
         delete shape;
         return nullptr;
      }
      graph.addObjectToScene(shape);
      return shape;
   }

   /// An image of the shape file (one state, no animation).
   static ShapeBaseImageData* imageOf(const char* name, const char* path)
   {
      if (auto* found = dynamic_cast<ShapeBaseImageData*>(Sim::findObject(name)))
         return found;
      auto* image = new ShapeBaseImageData;
      image->shapeName = StringTable->insert(path);
      image->stateName[0] = StringTable->insert("Ready");
      char error[SimDataBlock::PreloadErrorSize] = {};
      if (!image->assignId() || !image->registerObject(name) || !image->preload(true, error))
      {
         ADD_FAILURE() << name << ": " << error;
         return nullptr;
      }
      return image;
   }
   void TearDown() override
   {
      // The query is static in ShapeBase and would otherwise outlast the fixture.
      ShapeBase::setTranslucencyQuery(nullptr);
      if (box)
         box->deleteObject();
   }

   /// A state looking along +y from the origin, the root's zone shown.
   std::unique_ptr<SceneState> state()
   {
      MatrixF view;
      // The window reaches 0.1 to each side at near distance 0.1, so at y = 10 the view spans x
      // from -10 to 10. Shapes at x = 0 and x = 3 are both inside.
      auto made = std::make_unique<SceneState>(nullptr, graph.getZoneEnd(), -0.1, 0.1, -0.1, 0.1,
                                               0.1, 100.0, RectI(0, 0, 200, 200), Point3F(0, 0, 0),
                                               Point3F(0, 1, 0), view, 250.0f, 5000.0f, ColorF(),
                                               1.0f);
      // The root adds no image of its own; the hidden shape's expected total of 0 relies on that.
      root.prepRenderImage(made.get(), 1, 0, true);
      return made;
   }

   // Counts both lists, so a repeated call that adds to either one is noticed.
   static size_t queued(const SceneState& state)
   {
      return state.getOpaqueImages().size() + state.getPointImages().size();
   }
};

TEST_F(ShapeDraw, EachStateAndKeyQueuesTheShapeOnce)
{
   struct Case
   {
      const char* what;
      bool translucents;
      bool collisionView;
      bool skeleton;
      size_t solid;
      size_t translucent;
   } cases[] = {
      {"translucents on", true, false, false, 1, 1},
      {"translucents off", false, false, false, 1, 0},
      {"physics view", true, true, false, 1, 0},
      {"skeleton", true, false, true, 1, 0},
   };
   // Raised before every first call: the four cases use 11 to 14 and the hidden shape 15. A count
   // can then never be low because a key was used before.
   U32 key = 10;
   for (const Case& c : cases)
   {
      sTranslucents = c.translucents;
      // Both switches are assigned in every case, but the skeleton can only be toggled, so it is
      // toggled back at the end of its case.
      vode::gCollisionRender = c.collisionView;
      if (c.skeleton)
         box->toggleRenderSkeleton();
      std::unique_ptr<SceneState> s = state();
      box->prepRenderImage(s.get(), ++key, 0, false);
      EXPECT_EQ(s->getOpaqueImages().size(), c.solid) << c.what;
      EXPECT_EQ(s->getPointImages().size(), c.translucent) << c.what;
      const size_t first = queued(*s);
      box->prepRenderImage(s.get(), key, 0, false);
      EXPECT_EQ(queued(*s), first) << c.what << ": the same state and key again";
      if (c.skeleton)
         box->toggleRenderSkeleton();
   }
   vode::gCollisionRender = false;

   box->setHidden(true);
   std::unique_ptr<SceneState> s = state();
   box->prepRenderImage(s.get(), ++key, 0, false);
   EXPECT_EQ(queued(*s), 0u) << "hidden";
}

TEST_F(ShapeDraw, TheOwnTranslucentImageCallsBackOnlyAShapeWithTranslucentMeshes)
{
   // Either way the image is queued: its leaf sorts the same list.
   StaticShape* glass = addShape("GlassBoxData", "shapes/glassbox.dts", Point3F(3, 10, 0));
   ASSERT_NE(glass, nullptr);
   for (StaticShape* shape : {box, glass})
   {
      std::unique_ptr<SceneState> s = state();
      shape->prepRenderImage(s.get(), 20, 0, false);
      ASSERT_EQ(s->getOpaqueImages().size(), 1u);
      EXPECT_EQ(s->getOpaqueImages()[0]->obj, shape);
      ASSERT_EQ(s->getPointImages().size(), 1u);
      const SceneRenderImage* own = s->getPointImages()[0];
      // The plain box has nothing translucent to draw, so its image carries no object to call
      // back.
      EXPECT_EQ(own->obj, shape == glass ? shape : nullptr);
      EXPECT_EQ(own->points[0], shape->getWorldBox().getCenter());
   }
   glass->deleteObject();
}

TEST_F(ShapeDraw, EachFrameQueuesTheSlotsMountedAtTheTimeInSlotOrder)
{
   ShapeBaseImageData* plain = imageOf("DrawBoxImage", "shapes/drawbox.dts");
   ShapeBaseImageData* glass = imageOf("GlassBoxImage", "shapes/glassbox.dts");
   ASSERT_TRUE(plain && glass);
   NetStringHandle skin;
   /// Mounts (image) or unmounts (null) a slot, then tells the slots of the
   /// mounted images a frame queues.
   struct Step
   {
      U32 slot;
      ShapeBaseImageData* image;
      std::vector<U32> slots;
   } steps[] = {
      {0, nullptr, {}},
      {2, plain, {2}},
      {0, glass, {0, 2}},
      {3, plain, {0, 2, 3}},
      {2, nullptr, {0, 3}},
      {0, plain, {0, 3}},
      {3, glass, {0, 3}},
      {0, nullptr, {3}},
      {3, nullptr, {}},
      {1, glass, {1}},
   };
   U32 key = 30;
   // The mounts carry over from step to step. Slot 2 is filled first and slot 0 next, yet {0, 2}
   // is expected: the order is by slot, not by time. Mounting over the filled slot 0 replaces its
   // image and leaves {0, 3}.
   for (const Step& step : steps)
   {
      if (step.image)
         ASSERT_TRUE(box->mountImage(step.image, step.slot, true, skin));
      else
         box->unmountImage(step.slot);
      std::unique_ptr<SceneState> s = state();
      box->prepRenderImage(s.get(), ++key, 0, false);
      // A solid and a translucent image per mounted slot, then the shape's
      // own two: its translucent one (the last) without an object.
      std::vector<U32> solid, translucent;
      for (const auto* list : {&s->getOpaqueImages(), &s->getPointImages()})
         for (const SceneRenderImage* image : *list)
         {
            // Relies on translucents being on: the shape's own image is then in the point list, so
            // back() has an element even with no slot mounted.
            const bool ownTranslucent = image == s->getPointImages().back();
            EXPECT_EQ(image->obj, ownTranslucent ? nullptr : static_cast<SceneObject*>(box));
            // The pass kind is checked before the cast, since only mounted images are read as
            // ShapeImageRenderImage.
            if (image->passKind == MountedImagePassKind)
               (image->isTranslucent ? translucent : solid)
                   .push_back(static_cast<const ShapeImageRenderImage*>(image)->imageSlot);
         }
      const std::string what = "after slot " + std::to_string(step.slot);
      EXPECT_EQ(solid, step.slots) << what;
      // The plain image is expected here as well as the glass one.
      EXPECT_EQ(translucent, step.slots) << what;
      EXPECT_EQ(s->getOpaqueImages().size(), step.slots.size() + 1) << what;
      ASSERT_FALSE(s->getOpaqueImages().empty());
      EXPECT_NE(s->getOpaqueImages().back()->passKind, MountedImagePassKind) << what;
   }
   box->unmountImage(1);
}

TEST_F(ShapeDraw, OnlyCharactersQueueShadows)
{
   // The queued image points to this light, so it is declared before the state and outlives it.
   Lighting::Light light;
   std::unique_ptr<SceneState> s = state();
   box->prepShadowRenderImage(s.get(), &light);
   EXPECT_EQ(queued(*s), 0u) << "a static shape casts no planar shadow";
   // Only the category bits change between the two calls, and the first queued nothing, so the one
   // image comes from the second.
   box->setCategoryBits(0x100800);
   box->prepShadowRenderImage(s.get(), &light);
   ASSERT_EQ(s->getPointImages().size(), 1u);
   const SceneRenderImage* image = s->getPointImages()[0];
   EXPECT_EQ(image->passKind, ShadowPassKind);
   EXPECT_EQ(image->translucentKey, 255u);
   EXPECT_EQ(image->light, &light);
}

// The strength is 0.5 up to 17 units, then falls in a straight line over 3 units. At 18.5 half the
// fade is left, 0.5 * 1.5 / 3 = 0.25, and beyond 20 it stays at 0 and does not turn negative.
TEST(ShapeShadow, StrengthFadesFrom17To20UnitsAway)
{
   const std::pair<F32, F32> cases[] = {{0.0f, 0.5f}, {10.0f, 0.5f}, {17.0f, 0.5f},
                                        {18.5f, 0.25f}, {20.0f, 0.0f}, {35.0f, 0.0f}};
   for (const auto& [distance, strength] : cases)
      EXPECT_NEAR(ShapeBase::getShadowStrength(distance), strength, 1e-6f) << distance;
}

} // namespace
