// Scene states: the visibility scale and the reach of the render query,
// haze, which objects count as seen, the frustum planes, the polygon
// clipper, the order images are drawn in (by the renderObject calls the
// objects log), the shadow passes, and what a pass does with bad input.
#include "sceneTestObjects.h"

#include "platform/assertCounter.h"
#include "sceneGraph/windingClipper.h"

#include <cmath>
#include <limits>
#include <memory>

using namespace scenetest;

namespace {

using StateTest = SceneTest;

/// A state of the graph seen from the eye along +y through a 90 degree
/// frustum from near 0.1 to far, with the root's zone shown.
std::unique_ptr<SceneState> stateFrom(SceneGraph& graph, SceneRoot& root, const Point3F& eye,
                                      F64 far = 100.0, F32 fog = 250.0f,
                                      F32 visible = 5000.0f)
{
   MatrixF view;
   view.setPosition(-eye);
   auto state = std::make_unique<SceneState>(nullptr, graph.getZoneEnd(), -0.1, 0.1, -0.1, 0.1,
                                             0.1, far, RectI(0, 0, 200, 200), eye,
                                             Point3F(0, 1, 0), view, fog, visible, ColorF(),
                                             1.0f);
   root.prepRenderImage(state.get(), 1, 0, true);
   return state;
}

/// Queues an image of the box straight into the state.
CountedImage* queue(SceneState& state, SceneBox& box, const char* tag, bool translucent,
                    S32 sortType, U32 key = 0xFFFF, const Point3F& point = Point3F())
{
   CountedImage* image = new CountedImage;
   image->tag = tag;
   image->obj = &box;
   image->isTranslucent = translucent;
   image->sortType = sortType;
   image->translucentKey = key;
   image->points[0] = point;
   state.insertRenderImage(image);
   return image;
}

/// A plane image: the plane and its four corners.
CountedImage* queuePlane(SceneState& state, SceneBox& box, const char* tag, const PlaneF& plane,
                         std::initializer_list<Point3F> corners)
{
   CountedImage* image = queue(state, box, tag, true, SortTypePlane);
   image->plane = plane;
   std::copy(corners.begin(), corners.end(), image->points);
   return image;
}

std::vector<std::string> drawn(SceneState& state)
{
   sceneLog().clear();
   state.drawImages();
   return sceneLog();
}

// --- distances ----------------------------------------------------------------------------

TEST_F(StateTest, TheVisibilityScaleIsKeptWithinHalfAndOneAndSetsTheReach)
{
   // The box lies off the view axis, so that the far plane (along y) does
   // not reach it first: its nearest point is about D - 0.7 from the eye.
   struct Case
   {
      F32 scale, used, distance;
      bool prepared;
   } cases[] = {
       {1.0f, 1.0f, 5000.5f, true},  {1.0f, 1.0f, 5001.5f, false},
       {0.3f, 0.5f, 2500.5f, true},  {0.3f, 0.5f, 2501.5f, false},
       {1.5f, 1.0f, 5000.5f, true},  {0.7f, 0.7f, 3500.5f, true},
   };
   lookAlongY(Point3F(0, 0, 0));
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.distance);
      SceneBox box("box", Point3F(0.6f * c.distance, 0.8f * c.distance, 0),
                   Point3F(0.5f, 0.5f, 0.5f));
      box.enter(graph);
      SceneGraph::setVisibilityScale(c.scale);
      sceneLog().clear();
      graph.renderScene(0xFFFFFFFF);
      EXPECT_EQ(SceneGraph::getVisibilityScale(), c.used);
      EXPECT_EQ(!sceneLog().empty(), c.prepared);
   }
   SceneGraph::setVisibilityScale(1.0f);
   EXPECT_EQ(graph.getCameraPosition(), Point3F(0, 0, 0));
}

TEST_F(StateTest, TheFarPlaneOfTheViewsIsTheScaledVisibleDistance)
{
   EXPECT_EQ(graph.getVisibleDistance(), 5000.0f);
   EXPECT_EQ(graph.getFogDistance(), 250.0f);
   EXPECT_EQ(graph.getFarPlaneDistance(), 5000.0f);
   SceneGraph::setVisibilityScale(0.3f);
   EXPECT_EQ(graph.getFarPlaneDistance(), 2500.0f);
   SceneGraph::setVisibilityScale(1.0f);
}

TEST_F(StateTest, HazeRisesFromTheFogToTheVisibleDistance)
{
   const std::unique_ptr<SceneState> state = stateFrom(graph, root, Point3F(0, 0, 0));
   EXPECT_FLOAT_EQ(state->getFogScale(), 1.0f / 4750.0f);
   const struct
   {
      F32 distance, haze;
   } cases[] = {{100, 0}, {250, 0}, {2625, 0.75f}, {5000, 1}, {5000.5f, 1}, {1e9f, 1}};
   for (const auto& c : cases)
      EXPECT_NEAR(state->getHaze(c.distance, 0), c.haze, 1e-5f) << c.distance;
   EXPECT_TRUE(state->passesFog(1e9f, 10, -10));

   const std::unique_ptr<SceneState> flat =
       stateFrom(graph, root, Point3F(0, 0, 0), 100.0, 300.0f, 300.0f);
   EXPECT_EQ(flat->getFogScale(), 1000.0f);
}

// --- what is seen ----------------------------------------------------------------------------

TEST_F(StateTest, AnObjectIsSeenInsideAllPlanesOfOneShownZone)
{
   // Far plane at y = 100: a box whose near face lies on it touches it from
   // behind (d = -r) and is outside.
   SceneBox touching("touching", Point3F(0, 101, 0), Point3F(1, 1, 1));
   SceneBox inside("inside", Point3F(0, 100.5f, 0), Point3F(1, 1, 1));
   SceneBox behind("behind", Point3F(0, -10, 0), Point3F(1, 1, 1));
   SceneBox global("global", Point3F(0, -10, 0), Point3F(1, 1, 1));
   global.setGlobalBounds(true);
   ZoneBox room("room", Point3F(50, 50, 0), Point3F(10, 10, 10), 1);
   room.askEarlier = false;
   room.enter(graph);
   SceneBox inRoom("inRoom", Point3F(50, 50, 0), Point3F(1, 1, 1));
   for (SceneBox* box : {&touching, &inside, &behind, &global, &inRoom})
      box->enter(graph);
   ASSERT_EQ(zonesOf(inRoom), std::vector<U32>{1});

   std::unique_ptr<SceneState> state = stateFrom(graph, root, Point3F(0, 0, 0));
   EXPECT_FALSE(state->isObjectRendered(&touching));
   EXPECT_TRUE(state->isObjectRendered(&inside));
   EXPECT_FALSE(state->isObjectRendered(&behind));
   EXPECT_TRUE(state->isObjectRendered(&global));
   EXPECT_FALSE(state->isObjectRendered(&inRoom)) << "its only zone is not shown";
   EXPECT_TRUE(state->getZoneState(0)->clipPlanesValid);

   // Before any zone is shown even a global object is not seen.
   MatrixF view;
   SceneState bare(nullptr, graph.getZoneEnd(), -0.1, 0.1, -0.1, 0.1, 0.1, 100.0,
                   RectI(0, 0, 200, 200), Point3F(), Point3F(0, 1, 0), view, 250, 5000,
                   ColorF(), 1);
   EXPECT_FALSE(bare.isObjectRendered(&global));
}

TEST(FrustumPlanes, InsideIsPositiveAndADegeneratePlaneBecomesHorizontal)
{
   // Left, top, right and bottom through the eye, then the far plane y = 10;
   // a mirrored frustum (left and right swapped) is turned to match.
   const Point3F outside[5] = {{-50, 5, 0}, {0, 5, 50}, {50, 5, 0}, {0, 5, -50}, {0, 50, 0}};
   const Point3F corners[4] = {{-10, 10, 10}, {-10, 10, -10}, {10, 10, 10}, {10, 10, -10}};
   const Point3F mirrored[4] = {{10, 10, 10}, {10, 10, -10}, {-10, 10, 10}, {-10, 10, -10}};
   for (const Point3F* far : {corners, mirrored})
   {
      PlaneF planes[5];
      buildFrustumPlanes(planes, Point3F(0, 0, 0), far);
      for (int i = 0; i < 5; ++i)
      {
         EXPECT_GT(planes[i].distToPlane(Point3F(0, 5, 0)), 0.0f) << i;
         if (far == corners)
         {
            EXPECT_LT(planes[i].distToPlane(outside[i]), 0.0f) << i;
         }
      }
      EXPECT_NEAR(planes[4].y, -1.0f, 1e-6f);
      EXPECT_NEAR(planes[4].d, 10.0f, 1e-5f);
   }

   // The eye on the first two corners: plane 0 has no normal.
   PlaneF planes[5];
   const Point3F flat[4] = {{0, 0, 3}, {0, 0, 3}, {10, 10, 10}, {10, 10, -10}};
   buildFrustumPlanes(planes, Point3F(0, 0, 3), flat);
   EXPECT_EQ(planes[0], PlaneF(0, 0, 1, -3));
}

// --- the clipper ------------------------------------------------------------------------------

TEST(WindingClipper, KeepsThePartInFront)
{
   const PlaneF plane(0, 0, 1, 0);  // z >= 0 is kept
   struct Case
   {
      const char* what;
      std::vector<Point3F> in, out;
   } cases[] = {
       {"one vertex behind",
        {{0, 0, 1}, {1, 0, -1}, {2, 0, 1}},
        {{0, 0, 1}, {0.5f, 0, 0}, {1.5f, 0, 0}, {2, 0, 1}}},
       {"wholly behind", {{0, 0, -1}, {1, 0, -1}, {1, 1, -2}}, {}},
       {"in the plane", {{0, 0, 0}, {1, 0, 0.001f}, {1, 1, -0.001f}}, {}},
       {"wholly in front",
        {{0, 0, 1}, {1, 0, 1}, {1, 1, 2}, {0, 1, 2}},
        {{0, 0, 1}, {1, 0, 1}, {1, 1, 2}, {0, 1, 2}}},
       {"starting behind",
        {{1, 0, -1}, {2, 0, 1}, {0, 0, 1}},
        {{2, 0, 1}, {0, 0, 1}, {0.5f, 0, 0}, {1.5f, 0, 0}}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      Point3F points[SGUtil::MaxWindingPoints];
      std::copy(c.in.begin(), c.in.end(), points);
      U32 count = U32(c.in.size());
      SGUtil::clipToPlane(points, count, plane);
      ASSERT_EQ(count, c.out.size());
      for (U32 i = 0; i < count; ++i)
      {
         EXPECT_NEAR(points[i].x, c.out[i].x, 1e-5f) << i;
         EXPECT_NEAR(points[i].z, c.out[i].z, 1e-5f) << i;
      }
   }
}

TEST(WindingClipper, NeverWritesPast128Points)
{
   // Regular polygons of radius 100 in the plane z = 0, clipped by
   // x <= 99.975: one corner goes behind and its neighbours stay in front,
   // so 127 points give 128, and 200 would give 201 and are cut at 128.
   const PlaneF plane(-1, 0, 0, 99.975f);
   for (U32 n : {127u, 200u})
   {
      SCOPED_TRACE(n);
      std::vector<Point3F> points(n + 8, Point3F(7, 7, 7));
      for (U32 i = 0; i < n; ++i)
      {
         const F32 angle = F32(i) * 2.0f * F32(M_PI) / F32(n);
         points[i] = Point3F(100 * std::cos(angle), 100 * std::sin(angle), 0);
      }
      U32 count = n;
      AssertCounter asserts;
      SGUtil::clipToPlane(points.data(), count, plane);
      EXPECT_EQ(count, 128u);
      EXPECT_EQ(asserts.others, n == 127 ? 0 : 1);
      if (n == 200)
      {
         EXPECT_EQ(asserts.messages[0], "MaxWindingPoints exceeded in scenegraph.  Fatal error.");
      }
      for (U32 i = std::max(n, 128u); i < n + 8; ++i)
         EXPECT_EQ(points[i], Point3F(7, 7, 7)) << "written past the result at " << i;
   }
}

// --- draw order -------------------------------------------------------------------------------

TEST_F(StateTest, OpaqueImagesDrawBySortTypeThenKey)
{
   SceneBox box("b", Point3F(), Point3F(1, 1, 1));
   std::unique_ptr<SceneState> state = stateFrom(graph, root, Point3F());
   queue(*state, box, "type3", false, 3);
   queue(*state, box, "type2", false, 2);
   queue(*state, box, "type2key-5", false, 2)->opaqueKey = -5;
   EXPECT_EQ(drawn(*state),
             (std::vector<std::string>{"draw b type2key-5", "draw b type2", "draw b type3"}));
}

TEST_F(StateTest, TheListsDrawOpaqueBeforeTreeBeforeLast)
{
   SceneBox box("b", Point3F(), Point3F(1, 1, 1));
   std::unique_ptr<SceneState> state = stateFrom(graph, root, Point3F());
   queue(*state, box, "last2", true, 2);
   queue(*state, box, "point", true, 3, 0, Point3F(0, 10, 0));
   queue(*state, box, "begin", true, 6);
   queue(*state, box, "last5", true, 5);
   queue(*state, box, "opaque", false, 6);
   EXPECT_EQ(drawn(*state), (std::vector<std::string>{"draw b opaque", "draw b begin",
                                                      "draw b point", "draw b last2",
                                                      "draw b last5"}));
}

TEST_F(StateTest, PointImagesDrawByKeyThenFarthestFirst)
{
   SceneBox box("b", Point3F(), Point3F(1, 1, 1));
   std::unique_ptr<SceneState> state = stateFrom(graph, root, Point3F());
   queue(*state, box, "255near", true, 3, 255, Point3F(0, 10, 0));
   queue(*state, box, "0near", true, 3, 0, Point3F(0, 5, 0));
   queue(*state, box, "0far", true, 3, 0, Point3F(0, 20, 0));
   queue(*state, box, "255far", true, 3, 255, Point3F(0, 30, 0));
   queue(*state, box, "default", true, 3, 0xFFFF, Point3F(0, 1, 0));
   EXPECT_EQ(drawn(*state), (std::vector<std::string>{"draw b 0far", "draw b 0near",
                                                      "draw b 255far", "draw b 255near",
                                                      "draw b default"}));
   EXPECT_EQ(state->getTranslucentTree().size(), 1u);
}

TEST_F(StateTest, APlaneDrawsTheFarSideFirstAndTheBackFromOnThePlane)
{
   // The plane y = 10 facing +y: the camera on it counts as in front, so
   // the back half draws first.
   struct Case
   {
      F32 cameraY;
      std::vector<std::string> order;
   } cases[] = {
       {10, {"draw b back", "draw b plane", "draw b front"}},
       {20, {"draw b back", "draw b plane", "draw b front"}},
       {0, {"draw b front", "draw b plane", "draw b back"}},
   };
   SceneBox box("b", Point3F(), Point3F(1, 1, 1));
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.cameraY);
      std::unique_ptr<SceneState> state = stateFrom(graph, root, Point3F(0, c.cameraY, 0));
      queuePlane(*state, box, "plane", PlaneF(0, 1, 0, -10),
                 {{-1, 10, -1}, {1, 10, -1}, {1, 10, 1}, {-1, 10, 1}});
      queue(*state, box, "front", true, 3, 0, Point3F(0, 15, 0));
      queue(*state, box, "back", true, 3, 0, Point3F(0, 5, 0));
      EXPECT_EQ(drawn(*state), c.order);
   }
}

TEST_F(StateTest, APlaneImageGoesToTheSideHoldingMoreOfIt)
{
   // Seen from y = 0 the front of y = 10 is the far half, drawn first.  An
   // image lying in that plane counts as in front; one straddling it is
   // drawn on the side that holds the larger sum of its distances.
   SceneBox box("b", Point3F(), Point3F(1, 1, 1));
   std::unique_ptr<SceneState> state = stateFrom(graph, root, Point3F(5, 0, 0));
   queuePlane(*state, box, "first", PlaneF(0, 1, 0, -10),
              {{-1, 10, -1}, {1, 10, -1}, {1, 10, 1}, {-1, 10, 1}});
   queuePlane(*state, box, "onIt", PlaneF(1, 0, 0, 0),
              {{0, 10, -1}, {0, 10, 1}, {0, 10, 2}, {0, 10, -2}});
   queuePlane(*state, box, "mostlyFront", PlaneF(0, 0, 1, 0),
              {{0, 12, 0}, {1, 12, 0}, {1, 9, 0}, {0, 9, 0}});
   queuePlane(*state, box, "mostlyBack", PlaneF(0, 0, 1, -1),
              {{0, 11, 1}, {1, 11, 1}, {1, 5, 1}, {0, 5, 1}});
   const std::vector<std::string> order = drawn(*state);
   const auto at = [&](const char* tag) {
      return std::find(order.begin(), order.end(), std::string("draw b ") + tag) - order.begin();
   };
   ASSERT_EQ(order.size(), 4u) << "each plane image draws once";
   EXPECT_LT(at("onIt"), at("first"));
   EXPECT_LT(at("mostlyFront"), at("first"));
   EXPECT_GT(at("mostlyBack"), at("first"));
}

TEST_F(StateTest, DeletingTheStateDeletesEveryImage)
{
   auto kept = std::make_unique<SceneBox>("kept", Point3F(0, 10, 0), Point3F(1, 1, 1));
   auto removed = std::make_unique<SceneBox>("removed", Point3F(0, 10, 0), Point3F(1, 1, 1));
   kept->enter(graph);
   removed->enter(graph);
   std::unique_ptr<SceneState> state = stateFrom(graph, root, Point3F());
   queue(*state, *kept, "a", false, 2);
   queue(*state, *removed, "b", true, 3);
   queue(*state, *removed, "c", true, 6);
   graph.removeObjectFromScene(removed.get());
   state.reset();
   EXPECT_EQ(CountedImage::deleted, 3);
}

TEST_F(StateTest, AnObjectDeletedWhileDrawingIsSkipped)
{
   SceneBox first("first", Point3F(0, 10, 0), Point3F(1, 1, 1));
   auto second = std::make_unique<SceneBox>("second", Point3F(0, 12, 0), Point3F(1, 1, 1));
   first.images.push_back(ImageSpec{"a"});
   ImageSpec later{"b"};
   later.opaqueKey = 1;
   second->images.push_back(later);
   first.enter(graph);
   second->enter(graph);
   first.onDraw = [&] { second.reset(); };
   lookAlongY(Point3F());
   graph.renderScene(0xFFFFFFFF);
   EXPECT_EQ(sceneLog(), (std::vector<std::string>{"prep second", "prep first", "draw first a"}));
   EXPECT_EQ(CountedImage::deleted, 2);
}

TEST_F(StateTest, AViewDrawnFromACallbackLeavesTheOuterPassWhole)
{
   // A box that draws another view of the same graph while the outer pass
   // still holds its images (a view inside the world).
   SceneBox first("first", Point3F(0, 10, 0), Point3F(1, 1, 1));
   SceneBox second("second", Point3F(0, 12, 0), Point3F(1, 1, 1));
   first.images.push_back(ImageSpec{"a"});
   ImageSpec later{"b"};
   later.opaqueKey = 1;
   second.images.push_back(later);
   first.enter(graph);
   second.enter(graph);
   first.onDraw = [&] { graph.renderScene(0xFFFFFFFF); };
   lookAlongY(Point3F());
   graph.renderScene(0xFFFFFFFF);
   EXPECT_EQ(sceneLog(), (std::vector<std::string>{"prep second", "prep first", "draw first a",
                                                   "prep second", "prep first", "draw first a",
                                                   "draw second b", "draw second b"}));
   EXPECT_EQ(CountedImage::deleted, 4);
}

TEST_F(StateTest, RenderSceneDrawsWhatTheCameraSees)
{
   SceneBox ahead("ahead", Point3F(0, 20, 0), Point3F(1, 1, 1));
   SceneBox behind("behind", Point3F(0, -20, 0), Point3F(1, 1, 1));
   SceneBox aside("aside", Point3F(30, 20, 0), Point3F(1, 1, 1));
   for (SceneBox* box : {&ahead, &behind, &aside})
   {
      box->images.push_back(ImageSpec{"image"});
      box->enter(graph);
   }
   lookAlongY(Point3F());
   graph.renderScene(0xFFFFFFFF);
   EXPECT_EQ(sceneLog(), (std::vector<std::string>{"prep ahead", "draw ahead image"}));
   // The next pass asks again.
   sceneLog().clear();
   graph.renderScene(0xFFFFFFFF);
   EXPECT_EQ(sceneLog().size(), 2u);
   // The type mask selects.
   sceneLog().clear();
   graph.renderScene(0x2);
   EXPECT_TRUE(sceneLog().empty());
}

// --- shadows ----------------------------------------------------------------------------------

TEST_F(StateTest, ShadowCastersGetAPassPerShadowLightInViewThatReachesThem)
{
   // The caster reaches from y = -40 to 80; each light's x names it.
   SceneBox caster("caster", Point3F(0, 20, 0), Point3F(60, 60, 60));
   caster.addCategoryBits(SceneGraph::ShadowCasterCategoryBit);
   caster.enter(graph);
   SceneBox plain("plain", Point3F(0, 20, 0), Point3F(1, 1, 1));
   plain.enter(graph);
   Lighting::Light lights[4];
   const Point3F positions[4] = {{1, 20, 3}, {2, 200, 0}, {3, -45, 0}, {4, 20, 0}};
   for (int i = 0; i < 4; ++i)
   {
      lights[i].position = positions[i];
      lights[i].radius = 10;
      lights[i].shadowCaster = i != 3;
      graph.getLightManager().addLight(&lights[i]);
   }
   // 1: in view and over the caster; 2: in view, too far; 3: over the
   // caster but behind the camera; 4: casts no shadows.
   lookAlongY(Point3F());
   graph.renderScene(0xFFFFFFFF);
   const std::vector<std::string>& log = sceneLog();
   EXPECT_EQ(std::count(log.begin(), log.end(), "shadow caster 1"), 1);
   EXPECT_EQ(std::count_if(log.begin(), log.end(),
                           [](const std::string& s) { return s.rfind("shadow", 0) == 0; }),
             1);
   for (Lighting::Light& light : lights)
      graph.getLightManager().removeLight(&light);
}

// --- bad input --------------------------------------------------------------------------------

TEST_F(StateTest, BadInputHasADefinedResult)
{
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   SceneBox notANumber("nan", Point3F(0, 10, 0), Point3F(1, 1, 1));
   notANumber.setBox(Box3F(nan, nan, nan, 1, 1, 1));
   SceneBox huge("huge", Point3F(0, 10, 0), Point3F(1e30f, 1e30f, 1e30f));
   SceneBox around("around", Point3F(0, 0, 0), Point3F(5, 5, 5));
   for (SceneBox* box : {&notANumber, &huge, &around})
   {
      box->images.push_back(ImageSpec{"image", true, 3});
      box->enter(graph);
   }
   lookAlongY(Point3F());
   graph.renderScene(0xFFFFFFFF);
   const std::vector<std::string>& log = sceneLog();
   EXPECT_EQ(std::count(log.begin(), log.end(), "draw nan image"), 0);
   EXPECT_EQ(std::count(log.begin(), log.end(), "draw huge image"), 1);
   EXPECT_EQ(std::count(log.begin(), log.end(), "draw around image"), 1) << "camera inside";

   // A graph without a root draws nothing and asks no one.
   SceneGraph empty(true);
   sceneLog().clear();
   empty.renderScene(0xFFFFFFFF);
   EXPECT_TRUE(sceneLog().empty());
}

} // namespace
