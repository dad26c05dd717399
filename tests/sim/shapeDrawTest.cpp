// What a shape queues for the scene traversal: one solid image, a
// translucent one while translucents are on, a single image under a debug
// view, once per state and key; and the planar shadow's strength and light.
#include "core/resourceManager.h"
#include "game/staticShape.h"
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

const char* const PlainBox = R"(
node root
object body node root
mesh box 1 1 1 at 0 0 0.5
detail detail64 64
)";

bool sTranslucents = true;
bool translucentsOn() { return sTranslucents; }

struct ShapeDraw : ::testing::Test
{
   SceneGraph graph{false};
   SceneRoot root;
   StaticShape* box = nullptr;

   void SetUp() override
   {
      graph.addObjectToScene(&root);
      ShapeBase::setTranslucencyQuery(translucentsOn);
      sTranslucents = true;
      const char* path = "shapes/drawbox.dts";
      if (!ResourceMgr::getShared()->find(path))
      {
         std::string error;
         TSShape* shape = buildShapeFromText(PlainBox, error);
         ASSERT_NE(shape, nullptr) << error;
         shape->setPath(path);
         ResourceMgr::getShared()->add(shape);
      }
      auto* data = dynamic_cast<StaticShapeData*>(Sim::findObject("DrawBoxData"));
      if (!data)
      {
         data = new StaticShapeData;
         data->shapeName = StringTable->insert(path);
         ASSERT_TRUE(data->assignId() && data->registerObject("DrawBoxData"));
         char error[SimDataBlock::PreloadErrorSize] = {};
         ASSERT_TRUE(data->preload(true, error)) << error;
      }
      box = new StaticShape;
      box->setDataBlock(data);
      box->setTransform(MatrixF(Point3F(0, 0, 0), Point3F(0, 10, 0)));
      ASSERT_TRUE(box->registerObject());
      graph.addObjectToScene(box);
   }
   void TearDown() override
   {
      ShapeBase::setTranslucencyQuery(nullptr);
      if (box)
         box->deleteObject();
   }

   /// A state looking along +y from the origin, the root's zone shown.
   std::unique_ptr<SceneState> state()
   {
      MatrixF view;
      auto made = std::make_unique<SceneState>(nullptr, graph.getZoneEnd(), -0.1, 0.1, -0.1, 0.1,
                                               0.1, 100.0, RectI(0, 0, 200, 200), Point3F(0, 0, 0),
                                               Point3F(0, 1, 0), view, 250.0f, 5000.0f, ColorF(),
                                               1.0f);
      root.prepRenderImage(made.get(), 1, 0, true);
      return made;
   }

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
   U32 key = 10;
   for (const Case& c : cases)
   {
      sTranslucents = c.translucents;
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

TEST_F(ShapeDraw, OnlyCharactersQueueShadows)
{
   Lighting::Light light;
   std::unique_ptr<SceneState> s = state();
   box->prepShadowRenderImage(s.get(), &light);
   EXPECT_EQ(queued(*s), 0u) << "a static shape casts no planar shadow";
   box->setCategoryBits(0x100800);
   box->prepShadowRenderImage(s.get(), &light);
   ASSERT_EQ(s->getPointImages().size(), 1u);
   const SceneRenderImage* image = s->getPointImages()[0];
   EXPECT_EQ(image->passKind, ShadowPassKind);
   EXPECT_EQ(image->translucentKey, 255u);
   EXPECT_EQ(image->light, &light);
}

TEST(ShapeShadow, StrengthFadesFrom17To20UnitsAway)
{
   const std::pair<F32, F32> cases[] = {{0.0f, 0.5f}, {10.0f, 0.5f}, {17.0f, 0.5f},
                                        {18.5f, 0.25f}, {20.0f, 0.0f}, {35.0f, 0.0f}};
   for (const auto& [distance, strength] : cases)
      EXPECT_NEAR(ShapeBase::getShadowStrength(distance), strength, 1e-6f) << distance;
}

} // namespace
