// Light scores, the selection with its ambient colour and serial, the
// narrowing per mesh box, OpenGL's fixed-function lights and the dump.
#include "renderTest.h"

#include "console/consoleCapture.h"
#include "platformSDL/glCapabilities.h"
#include "platformSDL/platformVideo.h"
#include "render/lightManager.h"

#include <limits>
#include <set>
#include <memory>

using Lighting::Light;
using Lighting::Manager;

namespace {

// Fields not set here, such as mask and basis, keep the defaults of Light, and several tests rely
// on them. The caller keeps ownership, since the manager is given raw pointers.
std::unique_ptr<Light> makeLight(U32 type, ColorF color, Point3F position, F32 radius)
{
   auto light = std::make_unique<Light>();
   light->type = type;
   light->color = color;
   light->position = position;
   light->radius = radius;
   return light;
}

} // namespace

// The expected scores fit a base per kind plus a colour part: 100 for points and spots, 1000 for
// vector lights and 10000 for ambients. White adds 100.4 at full strength, so kind outweighs
// colour. For points the colour part falls with the square of the distance over the reach: halfway
// in, 100 + 100.4 * (1 - 0.25) = 175.3. At the reach or beyond it the whole score is 0, base
// included.
TEST(LightScore, ByKindColourAndDistance)
{
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   const Point3F origin(0, 0, 0);
   struct Case
   {
      const char* what;
      U32 type;
      ColorF color;
      Point3F position;
      F32 radius;
      // Adds to the light's radius to form the reach. With radius 10 and sphere 10, a light 10
      // away is halfway in and scores 175.3 again. A negative radius counts as 0 here: -5 with a
      // sphere of 2 gives a reach of 2, so distance 1 is halfway too.
      F32 sphereRadius;
      // A NaN channel drops out and the others still count: green alone adds 58.8, which gives
      // 158.8 for the point and 10058.8 for the green ambient.
      F32 score;
   } cases[] = {
      {"point halfway in", Light::Point, {1, 1, 1}, {5, 0, 0}, 10, 0, 175.3f},
      {"point at its reach", Light::Point, {1, 1, 1}, {10, 0, 0}, 10, 0, 0},
      {"sphere widens the reach", Light::Point, {1, 1, 1}, {10, 0, 0}, 10, 10, 175.3f},
      {"spot like a point", Light::Spot, {1, 1, 1}, {0, 0, 0}, 10, 0, 200.4f},
      {"vector, red above one", Light::Vector, {2, 0, 0}, {0, 0, 1}, 10, 0, 1034.6f},
      {"ambient ranks first", Light::Ambient, {0, 1, 0}, {0, 0, 0}, 1, 0, 10058.8f},
      {"out of a vector's reach", Light::Vector, {1, 1, 1}, {20, 0, 0}, 10, 0, 0},
      {"black", Light::Point, {0, 0, 0}, {0, 0, 0}, 10, 0, 0},
      {"negative colour", Light::Point, {-1, -1, -1}, {0, 0, 0}, 10, 0, 0},
      {"NaN colour counts nothing", Light::Point, {nan, 1, 0}, {0, 0, 0}, 10, 0, 158.8f},
      {"NaN radius reaches nothing", Light::Point, {1, 1, 1}, {0, 0, 0}, nan, 0, 0},
      {"negative radius reaches the sphere only", Light::Point, {1, 1, 1}, {1, 0, 0}, -5, 2,
       175.3f},
      {"NaN position", Light::Vector, {1, 1, 1}, {nan, 0, 0}, 10, 0, 0},
      {"unknown type", 7, {1, 1, 1}, {0, 0, 0}, 10, 0, 0},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      auto light = makeLight(c.type, c.color, c.position, c.radius);
      EXPECT_NEAR(Manager::scoreLight(*light, origin, c.sphereRadius, 1), c.score, 0.01f);
   }
   // One shared bit between the light's mask and the caller's is enough: 2 against 1 shares none
   // and scores 0, while 2 against 3 shares bit 2.
   auto masked = makeLight(Light::Ambient, {1, 1, 1}, {0, 0, 0}, 10);
   masked->mask = 2;
   EXPECT_EQ(Manager::scoreLight(*masked, origin, 0, 1), 0.0f);
   EXPECT_GT(Manager::scoreLight(*masked, origin, 0, 3), 0.0f);
}

TEST_F(RenderTest, SelectionFoldsAmbientsAndPublishesTheBestLights)
{
   Manager manager;
   auto dim = makeLight(Light::Ambient, {0.3f, 0.3f, 0.3f, 0.5f}, {0, 0, 0}, 100);
   auto red = makeLight(Light::Ambient, {0.9f, 0, 0, 0}, {0, 0, 0}, 100);
   auto black = makeLight(Light::Point, {0, 0, 0}, {0, 0, 0}, 100);
   auto other = makeLight(Light::Point, {1, 1, 1}, {0, 0, 0}, 100);
   other->mask = 4;
   for (Light* light : {dim.get(), red.get(), black.get(), other.get(), dim.get()})
      manager.addLight(light);
   // The list holds five entries but dim appears twice, and adding a light again has no effect.
   EXPECT_EQ(manager.getLights().size(), 4u);

   manager.selectLights(Point3F(0, 0, 0), 1, 1);
   // Ambients are summed and clamped per channel: red is 0.3 + 0.9 = 1.2, cut to 1, while green
   // and blue stay 0.3. Alpha comes out as 1 although the two alphas add up to 0.5.
   EXPECT_EQ(manager.getAmbient(), ColorF(1, 0.3f, 0.3f, 1));
   // Ambients go into the colour and not into the selected list. The black light scores 0 and the
   // other one's mask 4 shares no bit with 1, so nothing is left to publish. The ambient colour
   // alone still counts as lighting.
   EXPECT_EQ(manager.getSelectedCount(), 0u);
   EXPECT_FALSE(manager.hasNoLighting());

   // 200 point lights one unit apart: the 128 nearest are published, nearest first.
   std::vector<std::unique_ptr<Light>> row;
   for (int i = 0; i < 200; ++i)
   {
      // Added farthest first, so the order of adding cannot pass for the order by distance:
      // row[199] sits at x = 1 and row[0] at x = 200.
      row.push_back(makeLight(Light::Point, {1, 1, 1}, {F32(200 - i), 0, 0}, 1000));
      manager.addLight(row.back().get());
   }
   // Must come before the selection, which fills in the view-space fields of the chosen lights.
   // The light at (1, 0, 0) then gets view position (1, 0, -10), while its basis, being
   // directions, ignores the translation.
   translateMatrix(MatrixView, 0, 0, -10);
   manager.selectLights(Point3F(0, 0, 0), 1, 1);
   ASSERT_EQ(manager.getSelectedCount(), 128u);
   for (U32 i = 0; i < 128; ++i)
      ASSERT_EQ(manager.getSelected()[i], row[199 - i].get()) << i;
   const Light* nearest = manager.getSelected()[0];
   EXPECT_EQ(nearest->viewPosition, Point3F(1, 0, -10));
   EXPECT_EQ(nearest->viewBasis[1], Point3F(0, 1, 0));

   manager.removeLight(dim.get());
   manager.removeLight(red.get());
   // No selection runs after the removals and the point lights were not removed, so the empty
   // state checked below is the work of reset(). The ambient colour returns to black with alpha 1.
   manager.reset();
   EXPECT_TRUE(manager.hasNoLighting());
   EXPECT_EQ(manager.getAmbient(), ColorF(0, 0, 0, 1));
}

TEST_F(RenderTest, TheSerialChangesWithTheSelectionAndOncePerFrame)
{
   Manager manager;
   // Both lights stay in reach from x = 0 and from x = 9, so moving between the two centres
   // changes only their order: the distances go from 1 and 8 to 8 and 1.
   auto near = makeLight(Light::Point, {1, 1, 1}, {1, 0, 0}, 10);
   auto far = makeLight(Light::Point, {1, 1, 1}, {8, 0, 0}, 10);
   manager.addLight(near.get());
   manager.addLight(far.get());

   manager.selectLights(Point3F(0, 0, 0), 0, 1);
   const U32 first = manager.getSerial();
   manager.selectLights(Point3F(0, 0, 0), 0, 1);
   EXPECT_EQ(manager.getSerial(), first);
   // Another order is another selection.
   manager.selectLights(Point3F(9, 0, 0), 0, 1);
   EXPECT_EQ(manager.getSerial(), first + 1);
   EXPECT_EQ(manager.getSelected()[0], far.get());
   manager.selectLights(Point3F(9, 0, 0), 0, 1);
   EXPECT_EQ(manager.getSerial(), first + 1);

   Video::swapBuffers();  // the next frame
   // Same centre and same lights, yet the serial moves once because the frame is new. The repeat
   // within that frame leaves it alone.
   manager.selectLights(Point3F(9, 0, 0), 0, 1);
   EXPECT_EQ(manager.getSerial(), first + 2);
   manager.selectLights(Point3F(9, 0, 0), 0, 1);
   EXPECT_EQ(manager.getSerial(), first + 2);
}

TEST_F(RenderTest, MeshBoxesNarrowTheSelection)
{
   Manager manager;
   std::vector<std::unique_ptr<Light>> lights;
   for (int i = 0; i < 12; ++i)
   {
      // Lights stand at x = 0, 3, ... 33 with radius 2, and the sphere of 100 around the origin
      // reaches all twelve.
      lights.push_back(makeLight(Light::Point, {1, 1, 1}, {F32(i * 3), 0, 0}, 2));
      manager.addLight(lights.back().get());
   }
   manager.selectLights(Point3F(0, 0, 0), 100, 1);
   ASSERT_EQ(manager.getSelectedCount(), 12u);

   // The mesh sits 20 units along x: its box (-1..1) holds world x 19..21.
   MatrixF worldToMesh;
   worldToMesh.setPosition(Point3F(-20, 0, 0));
   const U32 before = manager.getSerial();
   // Narrows the selection made by selectLights, so that call has to come first. Light positions
   // are carried into mesh space by the matrix: x = 18 becomes -2, 1 away from the box face at -1,
   // and x = 21 becomes 1, right on the opposite face. Both are within the radius of 2.
   manager.selectLightsForBox(worldToMesh, Point3F(-1, -1, -1), Point3F(1, 1, 1), 8);
   ASSERT_EQ(manager.getSelectedCount(), 2u);  // x = 18 and 21 reach it, 24 is 3 away
   EXPECT_EQ(manager.getSerial(), before + 1);
   // Compared as a set, so the order of the two lights is left open.
   std::set<const Light*> picked(manager.getSelected(), manager.getSelected() + 2);
   EXPECT_EQ(picked, (std::set<const Light*>{lights[6].get(), lights[7].get()}));

   // A big box takes at most the maximum.
   manager.selectLights(Point3F(0, 0, 0), 100, 1);
   // Selecting again above brings back all twelve lights, since the previous call had cut them to
   // two. All of them lie within this box, so only the maximum of 8 limits the result.
   manager.selectLightsForBox(MatrixF(), Point3F(-100, -100, -100), Point3F(100, 100, 100), 8);
   EXPECT_EQ(manager.getSelectedCount(), 8u);
   const U32 serial = manager.getSerial();
   // Narrowing the eight lights again yields the same eight, which does not count as a new
   // selection.
   manager.selectLightsForBox(MatrixF(), Point3F(-100, -100, -100), Point3F(100, 100, 100), 8);
   EXPECT_EQ(manager.getSerial(), serial);
}

TEST_F(RenderTest, FixedFunctionLightsFollowTheSelection)
{
   // The capabilities are global, so the old values are put back at the end for the tests that
   // follow.
   const GLCapabilities saved = gGLCaps;
   // Three lights get selected but OpenGL may use only two, so the last in the ranking goes
   // without a hardware light.
   gGLCaps.lightCount = 2;
   Manager manager;
   auto spot = makeLight(Light::Spot, {2, 0.5f, 0.25f}, {1, 2, 3}, 4);
   spot->spotAngle = 120;
   auto sun = makeLight(Light::Vector, {1, 1, 1}, {0, 0, 0}, 1000);
   sun->basis[1] = Point3F(0, 0, -1);
   auto extra = makeLight(Light::Point, {1, 1, 1}, {0, 0, 0}, 3);
   for (Light* light : {spot.get(), sun.get(), extra.get()})
      manager.addLight(light);
   // Centred on the spot light. The vector light still ranks first by its kind, the spot at
   // distance 0 comes second and the extra point, about 3.7 away with a reach of 3 + 1, comes
   // last.
   manager.selectLights(Point3F(1, 2, 3), 1, 1);
   ASSERT_EQ(manager.getSelectedCount(), 3u);
   ASSERT_EQ(manager.getSelected()[0], sun.get());

   rec.clear();
   manager.setupGLLights();
   const std::vector<std::string> calls = rec.calls;
   // OpenGL transforms light positions and directions by the modelview matrix current when they
   // are set, so the setup works on its own pushed matrix and pops it at the end.
   EXPECT_EQ(calls.front(), gl("glMatrixMode", GL_MODELVIEW));
   EXPECT_EQ(calls[1], gl("glPushMatrix"));
   EXPECT_EQ(calls.back(), gl("glPopMatrix"));
   EXPECT_TRUE(contains(calls, gl("glEnable", GL_LIGHT0)));
   EXPECT_TRUE(contains(calls, gl("glEnable", GL_LIGHT1)));
   EXPECT_FALSE(hasCallOf(std::vector<std::string>(calls.begin(), calls.end()), "glDisable"));
   // A cutoff of 180 means no cone, as the vector light in slot 0 needs. The spot in slot 1 asks
   // for 120, but cones in OpenGL go up to 90, so it is capped there.
   EXPECT_TRUE(contains(calls, gl("glLightf", GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f)));
   EXPECT_TRUE(contains(calls, gl("glLightf", GL_LIGHT1, GL_SPOT_CUTOFF, 90.0f)));
   EXPECT_TRUE(contains(calls, gl("glLightf", GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 0.25f)));

   // Nothing changed: nothing is sent.
   rec.clear();
   manager.setupGLLights();
   EXPECT_TRUE(rec.calls.empty());

   // Fewer lights: the rest are switched off.
   manager.removeLight(spot.get());
   manager.removeLight(extra.get());
   // Removing the lights is not enough for this check: the new selection, now just the vector
   // light, is what setupGLLights follows. Slot 0 stays in use and slot 1 has to go off.
   manager.selectLights(Point3F(1, 2, 3), 1, 1);
   rec.clear();
   manager.setupGLLights();
   EXPECT_TRUE(contains(rec.calls, gl("glDisable", GL_LIGHT1)));
   EXPECT_FALSE(contains(rec.calls, gl("glDisable", GL_LIGHT0)));
   gGLCaps = saved;
}

// Needs no render fixture and runs no selection: shadow casters and the dump both come from the
// lights added to the manager.
TEST(LightManager, ShadowCastersAndTheDump)
{
   Manager manager;
   auto a = makeLight(Light::Spot, {1, 0.5f, 0.25f}, {1, 2, 3}, 4);
   a->spotAngle = 45;
   a->shadowCaster = true;
   auto b = makeLight(Light::Ambient, {0.1f, 0.2f, 0.3f}, {0, 0, 0}, 1);
   auto c = makeLight(Light::Point, {1, 1, 1}, {0, 0, 0}, 1);
   c->shadowCaster = true;
   for (Light* light : {a.get(), b.get(), c.get()})
      manager.addLight(light);
   Light* casters[4];
   // Casters come back in the order they were added, skipping the ambient between them. The second
   // argument is the room in the array, so a limit of 1 returns 1 although two lights cast.
   EXPECT_EQ(manager.getShadowCasters(casters, 4), 2u);
   EXPECT_EQ(casters[0], a.get());
   EXPECT_EQ(casters[1], c.get());
   EXPECT_EQ(manager.getShadowCasters(casters, 1), 1u);

   manager.removeLight(c.get());
   ConsoleCapture capture;
   manager.dump();
   // Entries are numbered from 000 in the order added. The basis of both lights and the ambient's
   // spot angle were never set, so these lines also pin down the defaults of Light: identity axes,
   // angle 0 and no texture.
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "- Light manager dump ---------------------------------------",
                                 "[000] type: Spot",
                                 "      position: { 1.000, 2.000, 3.000 }",
                                 "      basis[x]: { 1.000, 0.000, 0.000 }",
                                 "      basis[y]: { 0.000, 1.000, 0.000 }",
                                 "      basis[z]: { 0.000, 0.000, 1.000 }",
                                 "      color: { 1.000, 0.500, 0.250 }",
                                 "      radius: 4.000",
                                 "      spotAngle: 45.000",
                                 "      spotTexture: nil",
                                 "      shadowCaster: true",
                                 "[001] type: Ambient",
                                 "      position: { 0.000, 0.000, 0.000 }",
                                 "      basis[x]: { 1.000, 0.000, 0.000 }",
                                 "      basis[y]: { 0.000, 1.000, 0.000 }",
                                 "      basis[z]: { 0.000, 0.000, 1.000 }",
                                 "      color: { 0.100, 0.200, 0.300 }",
                                 "      radius: 1.000",
                                 "      spotAngle: 0.000",
                                 "      spotTexture: nil",
                                 "      shadowCaster: false"}));
}
