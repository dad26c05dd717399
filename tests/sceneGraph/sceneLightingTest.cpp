// The scene graph's lights: objects select them by their world sphere and
// light mask, and dumpLightManager prints the client graph's.
#include "console/consoleCapture.h"
#include "sceneGraph/sceneGraph.h"

#include <gtest/gtest.h>

namespace {

class LitObject : public SceneObject
{
public:
   LitObject(const Point3F& position, F32 size, U32 mask) : mMask(mask)
   {
      mObjBox = Box3F(-size, -size, -size, size, size, size);
      mObjToWorld.setPosition(position);
      resetWorldBox();
   }
   U32 getLightMask() const override { return mMask; }

private:
   U32 mMask;
};

} // namespace

TEST(SceneLighting, ObjectsSelectByTheirWorldSphereAndMask)
{
   SceneGraph graph(true);
   Lighting::Manager& lights = graph.getLightManager();
   Lighting::Light lamp;
   lamp.position = Point3F(10, 0, 0);
   lamp.radius = 5;
   lamp.mask = 2;
   lights.addLight(&lamp);

   // The lamp reaches 5 units; a box of half-size 4 around x = 2 has a sphere
   // of radius about 6.9, which reaches it.
   LitObject big(Point3F(2, 0, 0), 4, 3);
   lights.selectLightsForObject(&big);
   EXPECT_EQ(lights.getSelectedCount(), 1u);
   LitObject small(Point3F(2, 0, 0), 1, 3);
   lights.selectLightsForObject(&small);
   EXPECT_EQ(lights.getSelectedCount(), 0u);
   LitObject otherMask(Point3F(10, 0, 0), 1, 1);
   lights.selectLightsForObject(&otherMask);
   EXPECT_EQ(lights.getSelectedCount(), 0u);
   EXPECT_EQ(SceneObject().getLightMask(), 0xFFFFFFFFu);
}

TEST(SceneLighting, DumpLightManagerPrintsTheClientGraphsLights)
{
   ConsoleCapture capture;
   Con::executef("dumpLightManager");
   EXPECT_TRUE(capture.texts().empty());  // no client scene graph

   gClientSceneGraph = new SceneGraph(true);
   Lighting::Light sun;
   sun.type = Lighting::Light::Vector;
   gClientSceneGraph->getLightManager().addLight(&sun);
   Con::executef("dumpLightManager");
   std::vector<std::string> lines = capture.texts();
   ASSERT_EQ(lines.size(), 11u);
   EXPECT_EQ(lines[0], "- Light manager dump ---------------------------------------");
   EXPECT_EQ(lines[1], "[000] type: Vector");
   delete gClientSceneGraph;
   gClientSceneGraph = nullptr;
}
